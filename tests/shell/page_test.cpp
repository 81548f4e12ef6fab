#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "levelselect/page.h"

namespace {

struct PageCase {
    int p, n, k, s;  // current page, records, records a page, window size
    int pageCount, pageRecordNo, next, prev, scopeStart, scopeLast;
};

std::string caseName(const PageCase& c) {
    return "p" + std::to_string(c.p) + "_n" + std::to_string(c.n) + "_k" + std::to_string(c.k) + "_s" +
           std::to_string(c.s);
}

void PrintTo(const PageCase& c, std::ostream* os) { *os << caseName(c); }

void expectDerived(const Page& page, const PageCase& c) {
    EXPECT_EQ(page.getPageCount(), c.pageCount);
    EXPECT_EQ(page.getPageRecordNo(), c.pageRecordNo);
    EXPECT_EQ(page.getFirst(), 1);
    EXPECT_EQ(page.getLast(), c.pageCount);
    EXPECT_EQ(page.getNext(), c.next);
    EXPECT_EQ(page.getPrev(), c.prev);
    EXPECT_EQ(page.getScopeStart(), c.scopeStart);
    EXPECT_EQ(page.getScopeLast(), c.scopeLast);
}

class PageValues : public testing::TestWithParam<PageCase> {};

TEST_P(PageValues, DerivesEveryField) {
    const PageCase& c = GetParam();
    const Page page(c.p, c.n, c.k, c.s);
    EXPECT_EQ(page.getCurentPageNo(), c.p);
    EXPECT_EQ(page.getRecordCount(), c.n);
    EXPECT_EQ(page.getPageRecordCount(), c.k);
    EXPECT_EQ(page.getScopeSize(), c.s);
    expectDerived(page, c);
}

INSTANTIATE_TEST_SUITE_P(
    Page, PageValues,
    testing::Values(
        // The level-select games: 140 / 28, 45 / 15, 336 / 21.
        PageCase{1, 140, 28, 10, 5, 0, 2, 1, 1, 5}, PageCase{5, 140, 28, 10, 5, 112, 5, 4, 1, 5},
        PageCase{3, 45, 15, 10, 3, 30, 3, 2, 1, 3}, PageCase{8, 336, 21, 10, 16, 147, 9, 7, 3, 13},
        PageCase{16, 336, 21, 10, 16, 315, 16, 15, 6, 16},
        // Long ranges: an unclamped window holds s + 1 pages; near the end it is pulled back.
        PageCase{7, 400, 20, 10, 20, 120, 8, 6, 2, 12}, PageCase{20, 400, 20, 10, 20, 380, 20, 19, 10, 20},
        // An odd window: half of 5 is 2.
        PageCase{4, 100, 10, 5, 10, 30, 5, 3, 2, 7},
        // No records: no pages and an empty window.
        PageCase{1, 0, 10, 10, 0, 0, 0, 1, 1, 0},
        // A partly filled last page is still a page; its size is not shortened.
        PageCase{3, 45, 20, 10, 3, 40, 3, 2, 1, 3},
        // Fewer pages than the window: the whole range for every page.
        PageCase{2, 140, 28, 10, 5, 28, 3, 1, 1, 5}, PageCase{4, 140, 28, 10, 5, 84, 5, 3, 1, 5}),
    [](const testing::TestParamInfo<PageCase>& info) { return caseName(info.param); });

TEST(Page, TwoArgumentFormUsesFourRecordsAndWindowTen) {
    const Page page(3, 10);
    EXPECT_EQ(page.getPageRecordCount(), 4);
    EXPECT_EQ(page.getScopeSize(), 10);
    expectDerived(page, {3, 10, 4, 10, 3, 8, 3, 2, 1, 3});
}

TEST(Page, SettersChangeOneFieldUntilCalcuate) {
    Page page(1, 140, 28, 10);
    page.setCurentPageNo(2);
    EXPECT_EQ(page.getPageRecordNo(), 0);
    EXPECT_EQ(page.getNext(), 2);
    page.calcuate();
    EXPECT_EQ(page.getPageRecordNo(), 28);
    EXPECT_EQ(page.getNext(), 3);

    page.setPageCount(99);
    EXPECT_EQ(page.getPageCount(), 99);
    EXPECT_EQ(page.getLast(), 5);
}

TEST(Page, ZeroRecordsPerPageGivesNoPages) {
    for (int records : {0, 140}) {
        SCOPED_TRACE(records);
        const Page page(1, records, 0, 10);
        expectDerived(page, {1, records, 0, 10, 0, 0, 0, 1, 1, 0});
    }
}

}  // namespace
