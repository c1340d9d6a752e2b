/*
 * Runs pairs of small HTML pieces through `MarkupIndex::of` and `stubUnchanged` and compares the
 * delta letter by letter. A second test lists markup that must yield no index at all, since a stub
 * of it could stand for the wrong element.
 */
#include "platform/ui/html/page_delta.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

// `EXPECT_TRUE` reports a failure but does not stop, so the check after it keeps an empty index
// from being dereferenced. The indexes are used with the same views they were made from.
std::string deltaOf(std::string_view before, std::string_view after) {
  const std::optional<MarkupIndex> beforeIndex = MarkupIndex::of(before);
  const std::optional<MarkupIndex> afterIndex = MarkupIndex::of(after);
  EXPECT_TRUE(beforeIndex && afterIndex) << "not indexable:\n" << before << "\n" << after;
  if (!beforeIndex || !afterIndex) return {};
  std::string delta;
  stubUnchanged(*beforeIndex, before, *afterIndex, after, delta);
  return delta;
}

TEST(PageDelta, LeavesEveryKeyedViewThatDidNotChangeAsAStub) {
  struct Case {
    const char* what;
    std::string_view before;
    std::string_view after;
    std::string_view delta;
  };
  // In the case of the moved view, "a2" is an id the earlier HTML lacks, so its tag goes in full.
  // The input "f" inside it is found by id under its old parent "a" with the same text and becomes
  // a stub, without an end tag.
  const Case cases[] = {
      {"one row of three changed: its siblings are stubs, the list around them goes in full",
       R"(<div class="l"><div data-id="a">A</div><div data-id="b">B</div><div data-id="c">C</div></div>)",
       R"(<div class="l"><div data-id="a">A</div><div data-id="b">B!</div><div data-id="c">C</div></div>)",
       R"(<div class="l"><div data-id="a" data-keep></div><div data-id="b">B!</div><div data-id="c" data-keep></div></div>)"},
      {"a parent that changed keeps its unchanged keyed children as stubs, whatever their depth",
       R"(<section data-id="p" class="x"><span><b data-id="p/1">one</b></span><i data-id="p/2">two</i></section>)",
       R"(<section data-id="p" class="y"><span><b data-id="p/1">one</b></span><i data-id="p/2">2</i></section>)",
       R"(<section data-id="p" class="y"><span><b data-id="p/1" data-keep></b></span><i data-id="p/2">2</i></section>)"},
      {"an unchanged view is one stub, with nothing of its own keyed descendants",
       R"(<div data-id="r"><button data-id="r/x" type="button">Go</button></div><p>old</p>)",
       R"(<div data-id="r"><button data-id="r/x" type="button">Go</button></div><p>new</p>)",
       R"(<div data-id="r" data-keep></div><p>new</p>)"},
      {"a void element's stub has no end tag, and a moved view is still a stub",
       R"(<div data-id="a"><input data-id="f" value="x"></div><div data-id="b"></div>)",
       R"(<div data-id="b"></div><div data-id="a2"><input data-id="f" value="x"></div>)",
       R"(<div data-id="b" data-keep></div><div data-id="a2"><input data-id="f" data-keep></div>)"},
      {"a view new to the page, or one whose id was not there, goes in full",
       R"(<div data-id="a">A</div>)", R"(<div data-id="b">A</div><svg><path d="M0"/></svg>)",
       R"(<div data-id="b">A</div><svg><path d="M0"/></svg>)"},
      {"an id is kept as escaped", R"(<div data-id="a&amp;b">x</div><i>1</i>)", R"(<div data-id="a&amp;b">x</div><i>2</i>)",
       R"(<div data-id="a&amp;b" data-keep></div><i>2</i>)"},
  };
  for (const Case& test : cases) EXPECT_EQ(deltaOf(test.before, test.after), test.delta) << test.what;
}

TEST(PageDelta, MarkupThePageWouldParseIntoAnotherTreeCannotBeStubbed) {
  // In order: a button in a button, a link deep in a link, crossed end tags, a missing end tag, an
  // id used twice, an id whose quote never closes, and a comment, whose "!" leaves the tag without
  // a name.
  const std::string_view unstubbable[] = {
      R"(<button data-id="a"><button data-id="b">in</button></button>)",
      R"(<a data-id="a" href="#"><span><a href="#">in</a></span></a>)",
      R"(<div data-id="a"><span></div></span>)",
      R"(<div data-id="a">)",
      R"(<div data-id="a"></div><div data-id="a"></div>)",
      R"(<div data-id="a></div>)",
      R"(<!-- a comment -->)",
  };
  for (std::string_view html : unstubbable) EXPECT_FALSE(MarkupIndex::of(html)) << html;
  // The first button closes before the second opens, and a button inside a link is counted apart
  // from links, so neither rule applies.
  EXPECT_TRUE(MarkupIndex::of(R"(<button data-id="a">one</button><a href="#"><button data-id="b">two</button></a>)"));
}

}  // namespace
}  // namespace quorvel
