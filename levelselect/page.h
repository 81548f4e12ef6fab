#pragma once
// Pagination of a run of numbered records: for one current page, the records it shows, the
// neighbouring pages and a window of page numbers around it. Pure integer arithmetic.
// Setters store one field only: after changing an input, call calcuate().
// A page size of 0 (or less) gives no pages at all instead of dividing by zero.

class Page {
public:
    // curentPageNo, recordCount, pageRecordCount, scopeSize; the inputs are stored unchecked.
    Page(int curentPageNo, int recordCount, int pageRecordCount, int scopeSize);
    // Four records a page, a window of 10.
    Page(int curentPageNo, int recordCount);

    // Derives pageCount .. scopeLast again from the four inputs.
    void calcuate();

    int getCurentPageNo() const { return curentPageNo; }
    void setCurentPageNo(int v) { curentPageNo = v; }
    int getPageRecordCount() const { return pageRecordCount; }
    void setPageRecordCount(int v) { pageRecordCount = v; }
    int getRecordCount() const { return recordCount; }
    void setRecordCount(int v) { recordCount = v; }
    int getScopeSize() const { return scopeSize; }
    void setScopeSize(int v) { scopeSize = v; }
    int getPageCount() const { return pageCount; }
    void setPageCount(int v) { pageCount = v; }
    // Records before the current page: the 0-based index of its first record.
    int getPageRecordNo() const { return pageRecordNo; }
    void setPageRecordNo(int v) { pageRecordNo = v; }
    int getFirst() const { return first; }
    void setFirst(int v) { first = v; }
    int getLast() const { return last; }
    void setLast(int v) { last = v; }
    int getNext() const { return next; }
    void setNext(int v) { next = v; }
    int getPrev() const { return prev; }
    void setPrev(int v) { prev = v; }
    // The window scopeStart..scopeLast is inclusive at both ends.
    int getScopeStart() const { return scopeStart; }
    void setScopeStart(int v) { scopeStart = v; }
    int getScopeLast() const { return scopeLast; }
    void setScopeLast(int v) { scopeLast = v; }

private:
    int curentPageNo;
    int pageRecordCount;
    int recordCount;
    int scopeSize;
    int pageCount = 0;
    int pageRecordNo = 0;
    int first = 1;
    int last = 0;
    int next = 0;
    int prev = 1;
    int scopeStart = 1;
    int scopeLast = 0;
};
