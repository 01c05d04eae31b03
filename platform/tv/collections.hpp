// Collections: a list that grows as items are put in, and sorted lists.
//
// TCollection<T> keeps items in the order they were put in;
// TStringCollection keeps texts sorted bytewise; with duplicates off a text
// equal to one it holds is not put in again, with duplicates on every copy
// is kept (after the equal ones).  TUnsortedStringCollection keeps texts
// in the order they came.
#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace tv {

template <class T>
class TCollection {
  public:
    // The limit and delta of a growing array; the standard library's
    // vector grows by itself, so they only reserve room.
    explicit TCollection(int aLimit = 10, int aDelta = 5) : delta(aDelta) {
        items_.reserve(static_cast<size_t>(std::max(aLimit, 0)));
    }
    virtual ~TCollection() = default;

    int getCount() const { return static_cast<int>(items_.size()); }
    T& at(int index) { return items_.at(static_cast<size_t>(index)); }
    const T& at(int index) const { return items_.at(static_cast<size_t>(index)); }
    void atInsert(int index, const T& item) {
        if (index < 0 || index > getCount()) throw std::out_of_range("collection index");
        items_.insert(items_.begin() + index, item);
    }
    void atPut(int index, const T& item) { at(index) = item; }
    void atRemove(int index) {
        if (index < 0 || index >= getCount()) throw std::out_of_range("collection index");
        items_.erase(items_.begin() + index);
    }
    void atFree(int index) { atRemove(index); }
    // Puts the item in; its index.
    virtual int insert(const T& item) {
        items_.push_back(item);
        return getCount() - 1;
    }
    virtual int indexOf(const T& item) const {
        auto it = std::find(items_.begin(), items_.end(), item);
        return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
    }
    void remove(const T& item) {
        const int i = indexOf(item);
        if (i >= 0) atRemove(i);
    }
    void removeAll() { items_.clear(); }
    void freeAll() { items_.clear(); }
    void forEach(const std::function<void(T&)>& f) {
        for (T& i : items_) f(i);
    }
    // The first item for which `f` holds, nullptr when none.
    T* firstThat(const std::function<bool(const T&)>& f) {
        for (T& i : items_) {
            if (f(i)) return &i;
        }
        return nullptr;
    }
    T* lastThat(const std::function<bool(const T&)>& f) {
        for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
            if (f(*it)) return &*it;
        }
        return nullptr;
    }

    int delta;

  protected:
    std::vector<T> items_;
};

template <class T>
class TSortedCollection : public TCollection<T> {
  public:
    using TCollection<T>::TCollection;
    // Less than 0, 0 or more than 0 as key1 sorts before, equal to, after key2.
    virtual int compare(const T& key1, const T& key2) const = 0;
    // True with the index of an item equal to `key`; false with the index
    // where it would stand.
    bool search(const T& key, int& index) const {
        int lo = 0, hi = this->getCount() - 1;
        bool found = false;
        while (lo <= hi) {
            const int mid = (lo + hi) / 2;
            const int c = compare(this->items_[static_cast<size_t>(mid)], key);
            if (c < 0) {
                lo = mid + 1;
            } else {
                hi = mid - 1;
                if (c == 0) {
                    found = true;
                    if (!duplicates) lo = mid;
                }
            }
        }
        index = lo;
        return found;
    }
    // The index the item got; -1 when an equal one is kept instead.
    int insert(const T& item) override {
        int i = 0;
        if (search(item, i) && !duplicates) return -1;
        if (duplicates) {
            // After the equal items.
            while (i < this->getCount() && compare(this->items_[static_cast<size_t>(i)], item) == 0) ++i;
        }
        this->atInsert(i, item);
        return i;
    }
    int indexOf(const T& item) const override {
        int i = 0;
        return search(item, i) ? i : -1;
    }

    bool duplicates = false;
};

class TStringCollection : public TSortedCollection<std::string> {
  public:
    using TSortedCollection<std::string>::TSortedCollection;
    int compare(const std::string& a, const std::string& b) const override { return a.compare(b); }
};

class TUnsortedStringCollection : public TCollection<std::string> {
  public:
    using TCollection<std::string>::TCollection;
};

}  // namespace tv
