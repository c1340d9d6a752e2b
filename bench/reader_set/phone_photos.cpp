// Makes a phone photo of every page of the reader set: the page on a desk, seen at a
// slant (perspective, a small turn or a quarter turn), under uneven light with the
// phone's shadow over part of it, a little soft and noisy, saved as a JPEG of quality
// 60 to 80. One page in four is a monochrome printout, half of those photographed
// with the phone turned. Seeded per page, so the set
// is the same on every machine.
//
//   reader_set_photos FOLDER   (the folder generate.mjs rendered into)
//
// READER_SET_PHOTOS_WITHOUT, a list of effects parted by commas, leaves those out, to
// measure what each costs the readers: blur, grain, light (the light fading across the
// page and the phone's shadow), perspective, turn (the small one; a quarter turn stays).
// Every random number is drawn all the same, so the effects left in are the ones the
// whole set has, and without it the set is the same to the byte.

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "platform/foundation/json.h"

namespace {

// The effects READER_SET_PHOTOS_WITHOUT names.
std::set<std::string> effectsLeftOut() {
  const char* names = std::getenv("READER_SET_PHOTOS_WITHOUT");
  std::set<std::string> leftOut;
  std::istringstream list(names ? names : "");
  for (std::string name; std::getline(list, name, ',');) {
    if (name != "blur" && name != "grain" && name != "light" && name != "perspective" && name != "turn") {
      std::fprintf(stderr, "READER_SET_PHOTOS_WITHOUT: no effect called \"%s\"\n", name.c_str());
      std::exit(2);
    }
    leftOut.insert(name);
  }
  return leftOut;
}

cv::Mat photographed(const cv::Mat& printed, cv::RNG& random, const std::set<std::string>& leftOut) {
  auto with = [&](const char* effect) { return !leftOut.contains(effect); };
  bool monochrome = random.uniform(0, 4) == 0;
  cv::Mat page = printed;
  if (monochrome) {
    cv::Mat gray;
    cv::cvtColor(printed, gray, cv::COLOR_BGR2GRAY);
    cv::cvtColor(gray, page, cv::COLOR_GRAY2BGR);
  }
  // The page lies on a desk, with some of the desk in view.
  int margin = int(std::max(page.cols, page.rows) * random.uniform(0.04, 0.10));
  cv::Scalar desk(random.uniform(60, 150), random.uniform(70, 150), random.uniform(80, 170));
  cv::Mat scene(page.rows + 2 * margin, page.cols + 2 * margin, CV_8UC3, desk);
  auto jitter = [&](double side) {
    float drawn = float(random.uniform(-0.05, 0.05) * side);
    return with("perspective") ? drawn : 0.0f;
  };
  float w = float(page.cols), h = float(page.rows), m = float(margin);
  cv::Point2f from[] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
  cv::Point2f to[] = {{m + jitter(w), m + jitter(h)},
                      {m + w + jitter(w), m + jitter(h)},
                      {m + w + jitter(w), m + h + jitter(h)},
                      {m + jitter(w), m + h + jitter(h)}};
  cv::warpPerspective(page, scene, cv::getPerspectiveTransform(from, to), scene.size(), cv::INTER_LINEAR,
                      cv::BORDER_TRANSPARENT);
  // Held a little crooked; one photo in four is taken with the phone turned.
  cv::Point2f centre(scene.cols / 2.0f, scene.rows / 2.0f);
  double crooked = random.uniform(-6.0, 6.0);
  if (with("turn"))
    cv::warpAffine(scene, scene, cv::getRotationMatrix2D(centre, crooked, 1.0), scene.size(), cv::INTER_LINEAR,
                   cv::BORDER_REPLICATE);
  int turn = random.uniform(0, monochrome ? 4 : 8);
  if (turn == 0) cv::rotate(scene, scene, cv::ROTATE_90_CLOCKWISE);
  else if (turn == 1) cv::rotate(scene, scene, cv::ROTATE_90_COUNTERCLOCKWISE);
  // Light falls from one side and fades towards the other.
  cv::Mat light(scene.size(), CV_32F);
  double angle = random.uniform(0.0, 2 * CV_PI), dark = random.uniform(0.55, 0.9);
  double dx = std::cos(angle) / scene.cols, dy = std::sin(angle) / scene.rows;
  for (int y = 0; y < scene.rows; ++y) {
    for (int x = 0; x < scene.cols; ++x) {
      double along = 0.5 + (x - scene.cols / 2.0) * dx + (y - scene.rows / 2.0) * dy;
      light.at<float>(y, x) = float(1.0 - (1.0 - dark) * std::clamp(along, 0.0, 1.0));
    }
  }
  // The phone's shadow: a soft-edged dark patch from one edge over part of the page.
  cv::Mat shadow(scene.size(), CV_32F, cv::Scalar(0));
  cv::Point corner(random.uniform(0, 2) * scene.cols, random.uniform(0, 2) * scene.rows);
  cv::Size reach(int(scene.cols * random.uniform(0.2, 0.45)), int(scene.rows * random.uniform(0.2, 0.45)));
  cv::ellipse(shadow, corner, reach, 0, 0, 360, cv::Scalar(random.uniform(0.25, 0.45)), cv::FILLED);
  cv::GaussianBlur(shadow, shadow, {0, 0}, std::max(scene.cols, scene.rows) * 0.03);
  light = light.mul(1.0 - shadow);
  cv::Mat shaded;
  scene.convertTo(shaded, CV_32FC3);
  cv::Mat planes[] = {light, light, light};
  cv::Mat light3;
  cv::merge(planes, 3, light3);
  if (with("light")) shaded = shaded.mul(light3);
  double sigma = random.uniform(0.5, 1.5);
  if (with("blur")) cv::GaussianBlur(shaded, shaded, {0, 0}, sigma);
  cv::Mat noise(shaded.size(), CV_32FC3);
  random.fill(noise, cv::RNG::NORMAL, 0, random.uniform(2.0, 7.0));
  if (with("grain")) shaded += noise;
  cv::Mat photo;
  shaded.convertTo(photo, CV_8UC3);
  double scale = random.uniform(1800.0, 3000.0) / std::max(photo.cols, photo.rows);
  cv::resize(photo, photo, cv::Size(), scale, scale, scale < 1 ? cv::INTER_AREA : cv::INTER_CUBIC);
  return photo;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: reader_set_photos FOLDER\n");
    return 2;
  }
  std::string folder = std::string(argv[1]) + "/";
  std::set<std::string> leftOut = effectsLeftOut();
  std::ifstream manifestFile(folder + "manifest.json");
  nlohmann::json manifest = nlohmann::json::parse(manifestFile);
  for (const nlohmann::json& entry : manifest) {
    std::string picture = entry.at("picture");
    cv::Mat page = cv::imread(folder + picture, cv::IMREAD_COLOR);
    if (page.empty()) {
      std::fprintf(stderr, "cannot read %s\n", picture.c_str());
      return 1;
    }
    // Spread: the generator of nearby seeds starts with nearly the same numbers.
    std::uint64_t seed = entry.at("photoSeed").get<std::uint64_t>() * 0x9E3779B97F4A7C15ull;
    cv::RNG random(seed ^ (seed >> 29));
    cv::Mat photo = photographed(page, random, leftOut);
    std::string photoName = picture.substr(0, picture.size() - 4) + ".photo.jpg";
    cv::imwrite(folder + photoName, photo, {cv::IMWRITE_JPEG_QUALITY, int(random.uniform(60, 81))});
  }
  std::printf("%zu photos in %s\n", manifest.size(), folder.c_str());
  return 0;
}
