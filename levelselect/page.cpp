/*
 * Works out the page count, the neighbouring pages and the page window from the four stored
 * inputs, in one pass that the constructor also runs.
 */
#include "levelselect/page.h"

#include <cmath>

Page::Page(int curentPageNo_, int recordCount_, int pageRecordCount_, int scopeSize_)
    : curentPageNo(curentPageNo_), pageRecordCount(pageRecordCount_), recordCount(recordCount_),
      scopeSize(scopeSize_) {
    calcuate();
}

Page::Page(int curentPageNo_, int recordCount_) : Page(curentPageNo_, recordCount_, 4, 10) {}

void Page::calcuate() {
    const int p = curentPageNo, k = pageRecordCount, s = scopeSize;
    // With no page size there are no pages (n / 0 would not be a number of pages).
    pageCount = k > 0 ? static_cast<int>(std::ceil(static_cast<double>(recordCount) / static_cast<double>(k))) : 0;
    pageRecordNo = (p - 1) * k;
    first = 1;
    last = pageCount;
    next = p + 1 < pageCount ? p + 1 : pageCount;
    prev = p - 1 > 1 ? p - 1 : 1;
    const int half = s / 2;
    scopeStart = p - half > 1 ? p - half : 1;
    scopeLast = scopeStart + s < pageCount ? scopeStart + s : pageCount;
    // Near the end the window grows to the left: page 24 of 25 with scope 10 first gives 19..25,
    // then 15..25.
    if (scopeLast - scopeStart < s) scopeStart = scopeLast - s > 1 ? scopeLast - s : 1;
}
