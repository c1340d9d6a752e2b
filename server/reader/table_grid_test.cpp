// The cells of ruled tables and the colours that fill them, on pages drawn here.
#include "server/reader/table_grid.h"

#include <gtest/gtest.h>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <cstdlib>

namespace quorvel::server::reader {
namespace {

cv::Scalar bgrOf(const char* hex) {
  long value = std::strtol(hex + 1, nullptr, 16);
  return {double(value & 0xFF), double((value >> 8) & 0xFF), double((value >> 16) & 0xFF)};
}

int colourDistance(const std::string& a, const char* b) {
  cv::Scalar left = bgrOf(a.c_str()), right = bgrOf(b);
  return int(std::abs(left[0] - right[0]) + std::abs(left[1] - right[1]) + std::abs(left[2] - right[2]));
}

struct Drawn {
  cv::Mat page;
  cv::Mat ink;
};

// The dark print of a drawn page, as ink.
cv::Mat darkInkOf(const cv::Mat& page) {
  cv::Mat gray, ink;
  cv::cvtColor(page, gray, cv::COLOR_BGR2GRAY);
  cv::threshold(gray, ink, 110, 255, cv::THRESH_BINARY_INV);
  return ink;
}

// A ruled week of two rows of six cells, each filled as given ("" for white paper)
// and holding a word, photographed under a dim warm light.
constexpr int columns = 6;
cv::Point cellCentre(int index) { return {30 + (index % columns) * 200 + 100, 30 + (index / columns) * 180 + 40}; }

Drawn ruledTable(const std::vector<const char*>& fills) {
  cv::Mat page(420, 60 + columns * 200, CV_8UC3, cv::Scalar(255, 255, 255));
  for (int index = 0; index < 2 * columns; ++index) {
    cv::Rect cell(30 + (index % columns) * 200, 30 + (index / columns) * 180, 200, 180);
    if (*fills[index]) cv::rectangle(page, cell, bgrOf(fills[index]), cv::FILLED);
    cv::putText(page, "Physik", {cell.x + 30, cell.y + 90}, cv::FONT_HERSHEY_SIMPLEX, 1.1, {20, 20, 20}, 2);
    cv::rectangle(page, cell, {0, 0, 0}, 2);
  }
  cv::Mat light(page.size(), CV_32FC3, cv::Scalar(0.86, 0.90, 0.95));
  cv::Mat lit;
  page.convertTo(lit, CV_32FC3);
  cv::multiply(lit, light, lit);
  lit.convertTo(page, CV_8UC3);
  return {page, darkInkOf(page)};
}

const TableCell* cellAt(const TableGrid& grid, int x, int y) {
  const TableCell* found = nullptr;
  for (const TableCell& cell : grid.cells) {
    if (cell.box.contains(x, y) && (!found || cell.box.width * cell.box.height < found->box.width * found->box.height))
      found = &cell;
  }
  return found;
}

// A class's block of colour on an unruled page, with its subject `textDrop` pixels
// below its top.
struct ColourBlock {
  cv::Rect box;
  const char* fill;
};

void drawBlocks(cv::Mat& page, const std::vector<ColourBlock>& blocks, int textDrop) {
  for (const ColourBlock& block : blocks) {
    page(block.box).setTo(bgrOf(block.fill));
    cv::putText(page, "Chimica", {block.box.x + 12, block.box.y + textDrop}, cv::FONT_HERSHEY_SIMPLEX, 0.8,
                {20, 20, 20}, 2);
  }
}

// Each block is a cell of its own size and colour.
void expectACellEach(const TableGrid& grid, const std::vector<ColourBlock>& blocks) {
  for (const ColourBlock& block : blocks) {
    const TableCell* cell = cellAt(grid, block.box.x + block.box.width / 2, block.box.y + block.box.height / 2);
    ASSERT_NE(cell, nullptr) << block.fill << " at " << block.box.y;
    EXPECT_LE(std::abs(cell->box.width - block.box.width), 8) << block.fill << " at " << block.box.y;
    EXPECT_LE(std::abs(cell->box.height - block.box.height), 8) << block.fill << " at " << block.box.y;
    ASSERT_TRUE(cell->colorHex) << block.fill;
    EXPECT_LE(colourDistance(*cell->colorHex, block.fill), 45) << block.fill << " read " << *cell->colorHex;
  }
}

TEST(TableGrid, FillsAreReadAsPrintedUnderAPhotosLight) {
  // A pastel too pale for most of its pixels to pass for colour on their own, strong
  // fills, and white cells that the warm light tints but which stay uncoloured.
  const std::vector<const char*> fills = {"#E2ECE9", "#FFADAD", "", "#9BF6FF", "", "#FDFFB6",
                                          "",        "#CAFFBF", "", "",        "", "#FFC6FF"};
  Drawn drawn = ruledTable(fills);
  TableGrid grid = findTableGrid(drawn.page, drawn.ink);
  for (int index = 0; index < 2 * columns; ++index) {
    const TableCell* cell = cellAt(grid, cellCentre(index).x, cellCentre(index).y);
    ASSERT_NE(cell, nullptr) << index;
    if (!*fills[index]) {
      EXPECT_FALSE(cell->colorHex) << index << " " << cell->colorHex.value_or("");
      continue;
    }
    ASSERT_TRUE(cell->colorHex) << fills[index] << " in a cell at " << cell->box.x << "," << cell->box.y;
    EXPECT_LE(colourDistance(*cell->colorHex, fills[index]), 45) << fills[index] << " read " << *cell->colorHex;
  }
}

// A photo's blur fades the rulings where they meet another or a dark band: the rows'
// lines stop short of the table's left edge and the columns' short of its top, and the
// gaps would join a column's or a row's cells into one.
TEST(TableGrid, RulingsThatStopShortOfTheEdgeStillCloseTheirCells) {
  cv::Mat page(420, 60 + columns * 200, CV_8UC3, cv::Scalar(255, 255, 255));
  constexpr int gap = 12, right = 30 + columns * 200;
  cv::rectangle(page, cv::Rect(30, 30, columns * 200, 360), {0, 0, 0}, 2);
  for (int row = 1; row < 2; ++row) cv::line(page, {30 + gap, 30 + row * 180}, {right, 30 + row * 180}, {0, 0, 0}, 2);
  for (int column = 1; column < columns; ++column)
    cv::line(page, {30 + column * 200, 30 + gap}, {30 + column * 200, 390}, {0, 0, 0}, 2);
  for (int index = 0; index < 2 * columns; ++index)
    cv::putText(page, "Physik", cellCentre(index) + cv::Point(-60, 50), cv::FONT_HERSHEY_SIMPLEX, 1.1, {20, 20, 20}, 2);
  TableGrid grid = findTableGrid(page, darkInkOf(page));
  for (int index = 0; index < 2 * columns; ++index) {
    const TableCell* cell = cellAt(grid, cellCentre(index).x, cellCentre(index).y);
    ASSERT_NE(cell, nullptr) << index;
    EXPECT_LE(cell->box.width, 200) << index;
    EXPECT_LE(cell->box.height, 180) << index;
  }
}

// A photo's blur runs the letters of a cell's bold first line together into a bar of
// ink as long as the word, with paper above and below as beside a ruling: meeting no
// ruling down the page, it is print, kept out of the lines wiped before reading, while
// the table's own rulings stay.
TEST(TableGrid, ABoldLineRunTogetherInACellIsNoRuling) {
  Drawn drawn = ruledTable(std::vector<const char*>(2 * columns, ""));
  cv::Rect run(30 + 200 + 30, 30 + 24, 130, 8);
  cv::rectangle(drawn.page, run, {20, 20, 20}, cv::FILLED);
  drawn.ink = darkInkOf(drawn.page);
  TableGrid grid = findTableGrid(drawn.page, drawn.ink);
  EXPECT_EQ(grid.lines.at<unsigned char>(run.y + run.height / 2, run.x + run.width / 2), 0);
  EXPECT_EQ(grid.lines.at<unsigned char>(30 + 180, 30 + 300), 255) << "the ruling between the rows";
  EXPECT_EQ(grid.lines.at<unsigned char>(30, 30 + 300), 255) << "the table's top";
  const TableCell* cell = cellAt(grid, cellCentre(1).x, cellCentre(1).y);
  ASSERT_NE(cell, nullptr);
  EXPECT_LE(cell->box.width, 200);
  EXPECT_LE(cell->box.height, 180);
}

// The same run of a bold word's letters, begun close to its cell's wall, where a photo's
// blur may have faded the join of a ruling meeting it: the stems of the letters rise and
// hang past the run, their middle, and it is no ruling.
TEST(TableGrid, ABoldWordRunTogetherBesideItsCellsWallIsNoRuling) {
  Drawn drawn = ruledTable(std::vector<const char*>(2 * columns, ""));
  const cv::Rect run(30 + 200 + 8, 30 + 30, 130, 5);
  cv::rectangle(drawn.page, run, {20, 20, 20}, cv::FILLED);
  for (int x = run.x; x + 4 <= run.br().x; x += 12)
    cv::rectangle(drawn.page, cv::Rect(x, run.y - 6, 4, run.height + 11), {20, 20, 20}, cv::FILLED);
  drawn.ink = darkInkOf(drawn.page);
  TableGrid grid = findTableGrid(drawn.page, drawn.ink);
  EXPECT_EQ(grid.lines.at<unsigned char>(run.y + run.height / 2, run.x + run.width / 2), 0);
  EXPECT_EQ(grid.lines.at<unsigned char>(30 + 180, 30 + 300), 255) << "the ruling between the rows";
  EXPECT_EQ(grid.lines.at<unsigned char>(30, 30 + 300), 255) << "the table's top";
  EXPECT_EQ(grid.lines.at<unsigned char>(30 + 90, 30 + 200), 255) << "the cell's wall";
  const TableCell* cell = cellAt(grid, cellCentre(1).x, cellCentre(1).y + 40);
  ASSERT_NE(cell, nullptr);
  EXPECT_LE(cell->box.width, 200);
  EXPECT_GE(cell->box.height, 150);
  EXPECT_LE(cell->box.height, 180);
}

// A title over a small table enlarged to the working side has stems longer than a
// table's letters ever were; they stand among letters as tall, and are print. The
// table's own rulings, a row high, are rulings however short the page makes them.
TEST(TableGrid, TheStemsOfATitlesLettersAreNoRulings) {
  cv::Mat page(320, 60 + columns * 200, CV_8UC3, cv::Scalar(255, 255, 255));
  const cv::Rect title(30, 20, 700, 90);
  cv::putText(page, "Calendario esami", {title.x, title.br().y - 10}, cv::FONT_HERSHEY_SIMPLEX, 2.6, {20, 20, 20}, 7);
  const cv::Rect row(30, 170, columns * 200, 110);
  for (int column = 0; column < columns; ++column) {
    cv::Rect cell(row.x + column * 200, row.y, 200, row.height);
    cv::rectangle(page, cell, {0, 0, 0}, 2);
    cv::putText(page, "Fisica", {cell.x + 30, cell.y + 65}, cv::FONT_HERSHEY_SIMPLEX, 1.0, {20, 20, 20}, 2);
  }
  TableGrid grid = findTableGrid(page, darkInkOf(page));
  EXPECT_EQ(cv::countNonZero(grid.lines(title)), 0);
  for (int column = 0; column <= columns; ++column)
    EXPECT_EQ(grid.lines.at<unsigned char>(row.y + row.height / 2, row.x + column * 200), 255) << column;
}

// A stroke is a ruling from the page's line length on (a 25th of the page, 30 px at
// least), and one pixel short of it is none, whether the line's length is odd or even.
// At the page's edge a shorter one is a ruling too: the picture cut it, and it runs on
// past the edge. The strokes are found from the ends of each straight run of ink, and
// an end at the page's edge or a line's middle pixel is where such a count goes wrong
// by one.
TEST(TableGrid, AStrokeIsARulingFromThePagesLineLengthOn) {
  struct Case {
    cv::Size page;
    bool across;
  };
  for (const Case& test : std::vector<Case>{{{1250, 900}, true},
                                            {{1276, 900}, true},
                                            {{600, 700}, true},
                                            {{900, 1250}, false},
                                            {{900, 1276}, false},
                                            {{700, 600}, false}}) {
    int side = test.across ? test.page.width : test.page.height;
    int line = std::max(30, side / 25);
    cv::Mat page(test.page, CV_8UC3, cv::Scalar(255, 255, 255));
    // At each place (the page's start, its middle, its end), strokes one short of the
    // line, of the line and one longer, well apart across them.
    std::vector<std::pair<cv::Rect, bool>> strokes;
    for (int place = 0; place < 3; ++place) {
      for (int longer = -1; longer <= 1; ++longer) {
        int length = line + longer, start = place == 0 ? 0 : place == 1 ? side / 2 - length / 2 : side - length;
        int apart = 100 + (longer + 1) * 200 + place * 40;
        cv::Rect stroke = test.across ? cv::Rect(start, apart, length, 2) : cv::Rect(apart, start, 2, length);
        page(stroke).setTo(cv::Scalar(0, 0, 0));
        strokes.emplace_back(stroke, longer >= 0 || place != 1);
      }
    }
    TableGrid grid = findTableGrid(page, darkInkOf(page));
    for (const auto& [stroke, ruling] : strokes) {
      cv::Point ends[] = {stroke.tl(), stroke.br() - cv::Point(1, 1), (stroke.tl() + stroke.br()) / 2};
      for (const cv::Point& end : ends) {
        EXPECT_EQ(grid.lines.at<unsigned char>(end), ruling ? 255 : 0)
            << test.page << (test.across ? " across" : " down") << ", a stroke of " << stroke.size() << " at "
            << stroke.tl() << ", seen at " << end;
      }
    }
  }
}

// Two classes side by side in their own colours where the ruling between them was never
// printed: the ruled cell round both is the two blocks of colour, a class each.
TEST(TableGrid, ARuledCellHoldingTwoColoursIsTwoCells) {
  cv::Mat page(420, 60 + columns * 200, CV_8UC3, cv::Scalar(255, 255, 255));
  cv::rectangle(page, cv::Rect(230, 30, 200, 180), bgrOf("#FFADAD"), cv::FILLED);
  cv::rectangle(page, cv::Rect(430, 30, 200, 180), bgrOf("#9BF6FF"), cv::FILLED);
  for (int index = 0; index < 2 * columns; ++index) {
    cv::Rect cell(30 + (index % columns) * 200, 30 + (index / columns) * 180, 200, 180);
    cv::putText(page, "Physik", {cell.x + 30, cell.y + 90}, cv::FONT_HERSHEY_SIMPLEX, 1.1, {20, 20, 20}, 2);
    if (index == 1) cell.width = 400;  // over the two coloured classes
    if (index != 2) cv::rectangle(page, cell, {0, 0, 0}, 2);
  }
  TableGrid grid = findTableGrid(page, darkInkOf(page));
  for (const auto& [index, fill] : {std::pair{1, "#FFADAD"}, std::pair{2, "#9BF6FF"}}) {
    const TableCell* cell = cellAt(grid, cellCentre(index).x, cellCentre(index).y);
    ASSERT_NE(cell, nullptr) << fill;
    EXPECT_LE(cell->box.width, 205) << fill;
    ASSERT_TRUE(cell->colorHex) << fill;
    EXPECT_LE(colourDistance(*cell->colorHex, fill), 45) << fill << " read " << *cell->colorHex;
  }
}

TEST(TableGrid, AColouredBlockInAWhiteCellIsACellOfItsOwn) {
  // The ruling between a coloured class and the white cell beside it lost: the ruled
  // cell is both, and the class keeps its colour in a cell of the block alone.
  Drawn drawn = ruledTable(std::vector<const char*>(2 * columns, ""));
  cv::Mat page = drawn.page;
  cv::Rect block(36, 36, 188, 150);
  page(block).setTo(bgrOf("#BDB2FF").mul(cv::Scalar(0.86, 0.90, 0.95)));
  cv::putText(page, "Recht", {block.x + 30, block.y + 80}, cv::FONT_HERSHEY_SIMPLEX, 1.1, {20, 20, 20}, 2);
  cv::line(page, {230, 34}, {230, 206}, cv::Scalar(255, 255, 255).mul(cv::Scalar(0.86, 0.90, 0.95)), 4);
  cv::line(drawn.ink, {230, 34}, {230, 206}, 0, 4);
  TableGrid grid = findTableGrid(page, drawn.ink);
  const TableCell* cell = cellAt(grid, 100, 100);
  ASSERT_NE(cell, nullptr);
  ASSERT_TRUE(cell->colorHex);
  EXPECT_LE(cell->box.width, 200);
  const TableCell* beside = cellAt(grid, 330, 100);
  ASSERT_NE(beside, nullptr);
  EXPECT_FALSE(beside->colorHex);
}

// An unruled grid: two classes side by side and two one above the other, each in its
// own colour with no paper between, are a cell each; a shadow's edge across a block
// darkens it but keeps its tint, and cuts nothing.
TEST(TableGrid, BlocksOfColourSideBySideAreACellEach) {
  cv::Mat page(500, 1000, CV_8UC3, cv::Scalar(250, 250, 250));
  const std::vector<ColourBlock> blocks = {{{100, 60, 160, 140}, "#FFD6A5"},
                                           {{260, 60, 320, 140}, "#FFADAD"},
                                           {{640, 60, 180, 120}, "#CAFFBF"},
                                           {{640, 180, 180, 160}, "#FDFFB6"}};
  drawBlocks(page, blocks, 40);
  cv::Rect shaded(100, 300, 400, 140);
  page(shaded).setTo(bgrOf("#BDB2FF"));
  cv::Rect shadow(300, 300, 200, 140);
  page(shadow) = page(shadow) * 0.7;
  TableGrid grid = findTableGrid(page, darkInkOf(page));
  expectACellEach(grid, blocks);
  const TableCell* cell = cellAt(grid, 200, 370);
  ASSERT_NE(cell, nullptr);
  EXPECT_GE(cell->box.width, shaded.width - 8);
}

// Classes in their own colours touching across rows and days, with no ruling or paper
// between them, make one odd shape of fill as a staircase: each is a cell of its own.
TEST(TableGrid, ClassesTouchingAcrossRowsAndDaysAreACellEach) {
  cv::Mat page(520, 900, CV_8UC3, cv::Scalar(250, 250, 250));
  const std::vector<ColourBlock> blocks = {{{100, 40, 200, 120}, "#CAFFBF"},
                                           {{100, 160, 200, 180}, "#FFADAD"},
                                           {{300, 220, 200, 180}, "#FFD6A5"},
                                           {{500, 100, 200, 160}, "#BDB2FF"},
                                           {{500, 260, 200, 100}, "#FFADAD"}};
  drawBlocks(page, blocks, 30);
  expectACellEach(findTableGrid(page, darkInkOf(page)), blocks);
}

// A photo's blur mixes the paper and the letters written close to a pale block's edge
// into its fill there: the fill's outline bites into the block down to the letters'
// tops. Within a block only its box's edge is wiped before reading, which leaves the
// letters whole.
TEST(TableGrid, TheEdgeOfAPaleBlockLeavesTheLettersCloseToItWhole) {
  cv::Mat page(400, 900, CV_8UC3, cv::Scalar(250, 250, 250));
  const std::vector<ColourBlock> blocks = {{{100, 60, 260, 120}, "#FDFFB6"}, {{500, 160, 260, 160}, "#FFD6A5"}};
  drawBlocks(page, blocks, 32);
  cv::Mat letters = darkInkOf(page);
  page(cv::Rect(108, 60, 140, 12)).setTo(cv::Scalar(250, 250, 250));
  cv::GaussianBlur(page, page, {0, 0}, 1.0);
  TableGrid grid = findTableGrid(page, darkInkOf(page));
  expectACellEach(grid, blocks);
  EXPECT_EQ(cv::countNonZero(grid.lines & letters), 0);
}

// Light names on a dark band, as the days down a grid's side or over its columns are
// printed, sent as the app's JPEG: its colour fringes round each letter, joined, would
// pass for a block of colour around the name, and the wipe of that block's edge would
// cut the name's letters ("Luned" for "Lunedi").
TEST(TableGrid, ALightNameOnADarkBandIsNoBlockOfColour) {
  cv::Mat page(700, 1400, CV_8UC3, cv::Scalar(255, 255, 255));
  cv::Rect band(40, 40, 200, 600);
  page(band).setTo(bgrOf("#1E293B"));
  const char* names[] = {"Lunedi", "Martedi", "Mercoledi", "Giovedi", "Venerdi"};
  for (int row = 0; row < 5; ++row) {
    cv::putText(page, names[row], {band.x + 24, band.y + 40 + row * 120}, cv::FONT_HERSHEY_DUPLEX, 0.95,
                bgrOf("#F8FAFC"), 2, cv::LINE_AA);
  }
  std::vector<unsigned char> jpeg;
  cv::imencode(".jpg", page, jpeg, {cv::IMWRITE_JPEG_QUALITY, 85});
  page = cv::imdecode(jpeg, cv::IMREAD_COLOR);
  cv::Mat gray, letters;
  cv::cvtColor(page, gray, cv::COLOR_BGR2GRAY);
  cv::threshold(gray, letters, 150, 255, cv::THRESH_BINARY);
  cv::Mat onBand = cv::Mat::zeros(page.size(), CV_8U);
  letters(band).copyTo(onBand(band));
  // As the reader's shades give it: the band's light letters are the ink.
  TableGrid grid = findTableGrid(page, onBand);
  EXPECT_EQ(cv::countNonZero(grid.lines & onBand), 0);
  for (const TableCell& cell : grid.cells) {
    cv::Rect box(cell.box.x, cell.box.y, cell.box.width, cell.box.height);
    EXPECT_EQ((box & band).area(), 0) << "a block at " << box.x << "," << box.y;
  }
}

// Pale classes touching across rows and days, photographed and sent as a JPEG: the
// blur and the JPEG spread each small change of colour over more pixels than
// neighbours compare, and a ruling between two of them is ink, of neither colour. Each
// is a cell of its own all the same.
TEST(ColourBlocks, PaleClassesTouchingInAPhotoAreACellEach) {
  for (bool ruled : {false, true}) {
    cv::Mat page(560, 1000, CV_8UC3, cv::Scalar(250, 250, 250));
    const std::vector<ColourBlock> blocks = {{{100, 60, 240, 130}, "#F3D9CE"},
                                             {{340, 60, 240, 130}, "#E5D8FB"},
                                             {{340, 190, 240, 130}, "#F1D2D2"},
                                             {{580, 190, 240, 130}, "#D2DCF7"},
                                             {{580, 320, 240, 130}, "#F3D9CE"}};
    drawBlocks(page, blocks, 30);
    if (ruled) {
      for (auto [from, to] : {std::pair{cv::Point(340, 60), cv::Point(340, 190)},
                              {{340, 190}, {580, 190}},
                              {{580, 190}, {580, 320}},
                              {{580, 320}, {820, 320}}})
        cv::line(page, from, to, {90, 90, 90}, 2);
    }
    cv::GaussianBlur(page, page, {0, 0}, 1.6);
    std::vector<unsigned char> bytes;
    cv::imencode(".jpg", page, bytes, {cv::IMWRITE_JPEG_QUALITY, 70});
    page = cv::imdecode(bytes, cv::IMREAD_COLOR);
    SCOPED_TRACE(ruled ? "ruled" : "unruled");
    expectACellEach(findTableGrid(page, darkInkOf(page)), blocks);
  }
}

// The reading shades draw a line of ink where a fill meets a darker one or a dark band,
// wider than the windows that compare the colours either side reach past: the line parts
// the blocks as a ruling does, and a class touching the band is a cell of its own.
TEST(ColourBlocks, ALineOfInkBetweenFillsPartsThem) {
  cv::Mat page(600, 1200, CV_8UC3, cv::Scalar(255, 255, 255));
  cv::Mat ink = cv::Mat::zeros(page.size(), CV_8U);
  cv::Rect band(40, 40, 1100, 60);
  page(band).setTo(bgrOf("#7C3AED"));
  const std::vector<ColourBlock> blocks = {
      {{300, 100, 240, 130}, "#D2DCF7"}, {{700, 260, 240, 130}, "#9BF6FF"}, {{700, 390, 240, 130}, "#BDB2FF"}};
  drawBlocks(page, blocks, 30);
  darkInkOf(page).copyTo(ink);
  for (const cv::Rect& line : {cv::Rect(40, 97, 1100, 6), cv::Rect(700, 387, 240, 6)}) ink(line).setTo(255);
  expectACellEach(findTableGrid(page, ink), blocks);
}

// Where a tall block meets a short one beside it, the ink the reading shades draw along
// the tall block's side against the paper runs on a little way past the short one's
// corners, blurred and sent as a JPEG: the edge between them is found all the same,
// from corner to corner.
TEST(ColourBlocks, AnEdgeRunsOnPastTheInkRoundACorner) {
  cv::Mat page(600, 1000, CV_8UC3, cv::Scalar(255, 255, 255));
  const std::vector<ColourBlock> blocks = {{{100, 250, 280, 80}, "#FFC6FF"}, {{380, 150, 280, 240}, "#FFADAD"}};
  drawBlocks(page, blocks, 30);
  cv::GaussianBlur(page, page, {0, 0}, 1.0);
  std::vector<unsigned char> bytes;
  cv::imencode(".jpg", page, bytes, {cv::IMWRITE_JPEG_QUALITY, 80});
  page = cv::imdecode(bytes, cv::IMREAD_COLOR);
  cv::Mat ink = darkInkOf(page);
  for (const cv::Rect& side : {cv::Rect(380, 150, 6, 114), cv::Rect(380, 316, 6, 74)}) ink(side).setTo(255);
  expectACellEach(findTableGrid(page, ink), blocks);
}

}  // namespace
}  // namespace quorvel::server::reader
