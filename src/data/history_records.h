#pragma once
// The records of one item history, held compactly. A long history is tens of thousands of sets,
// and the home screen reads twenty of them at once: a set is kept as its day, its time of day and
// its count in ten bytes. Its texts are not kept when they are exactly what the program writes
// for those values (nearly every record), since they can be written again from them; only a
// record typed or edited by hand keeps its texts as stored, in one buffer per history.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "data/dates.h"
#include "data/short_text.h"

namespace mitoran {

// A record given by its texts, for building histories without a file.
struct RecordedSet {
    std::string date;  // date text exactly as stored
    Date day;          // that text as a calendar date
    std::string time;  // time text as stored
    std::int16_t count = 0;
    std::string countText;  // the count field as stored
};

class HistoryRecords;

// Walks a list that hands out its entries by index, as values made when asked for.
template <class List, class Value>
class IndexIterator {
  public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = Value;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = Value;

    IndexIterator() = default;
    IndexIterator(const List* list, std::size_t index) : list_(list), index_(index) {}
    Value operator*() const { return (*list_)[index_]; }
    IndexIterator& operator++() {
        ++index_;
        return *this;
    }
    IndexIterator operator++(int) {
        IndexIterator was = *this;
        ++index_;
        return was;
    }
    bool operator==(const IndexIterator& other) const { return index_ == other.index_; }

  private:
    const List* list_ = nullptr;
    std::size_t index_ = 0;
};

// One record of a history, as read from it. A small value made on demand; the texts are made
// from the values, or taken from the history's buffer, each time they are asked for.
class HistoryRecord {
  public:
    Date day() const { return packed_.day; }
    std::int16_t count() const { return packed_.count; }
    ShortText date() const;       // the date text exactly as stored
    ShortText time() const;       // the time text as stored
    ShortText countText() const;  // the count field as stored

    // Whether the two date texts are equal, without making them when both are in written form.
    bool sameDateText(const HistoryRecord& other) const;

  private:
    friend class HistoryRecords;
    struct Packed {
        Date day;
        std::int16_t count = 0;
        std::uint8_t hour = 0, minute = 0, second = 0;  // 0..99 each, as the two digits read
        std::uint8_t keptTexts = 0;  // 1: the texts differ from the written form and are kept
    };
    struct Kept {
        std::size_t record;  // index of the record
        std::size_t at;      // where its texts start in the buffer: date, time, count field
        std::size_t dateSize, timeSize, countSize;
    };

    HistoryRecord(Packed packed, const char* texts, const Kept* kept)
        : packed_(packed), texts_(texts), kept_(kept) {}

    Packed packed_;
    const char* texts_;  // the history's buffer, when kept_ is set
    const Kept* kept_;
};

class HistoryRecords {
  public:
    HistoryRecords() = default;
    // Built from texts, as tests write histories.
    HistoryRecords(const std::vector<RecordedSet>& sets);  // NOLINT(google-explicit-constructor)
    HistoryRecords(std::initializer_list<RecordedSet> sets);

    // Adds a record from its fields as stored; `day` is `date` read as a calendar date.
    void push(std::string_view date, Date day, std::string_view time, std::int16_t count,
              std::string_view countText);
    void push_back(const RecordedSet& set) {
        push(set.date, set.day, set.time, set.count, set.countText);
    }
    void push_back(const HistoryRecord& record);  // a record of this or another history
    // Adds a record read in the program's written form, whose texts the values give back
    // exactly: a date of the years 1 to 9999, two digits to each field of the time, and the
    // count in plain decimal.
    void pushWritten(Date day, std::int16_t count, std::uint8_t hour, std::uint8_t minute,
                     std::uint8_t second) {
        HistoryRecord::Packed p;
        p.day = day;
        p.count = count;
        p.hour = hour;
        p.minute = minute;
        p.second = second;
        packed_.push_back(p);
    }

    std::size_t size() const { return packed_.size(); }
    bool empty() const { return packed_.empty(); }
    void reserve(std::size_t n) { packed_.reserve(n); }
    void clear();
    HistoryRecord operator[](std::size_t i) const {
        const HistoryRecord::Packed& p = packed_[i];
        if (!p.keptTexts) return HistoryRecord(p, nullptr, nullptr);
        return HistoryRecord(p, keptTexts_.data(), keptOf(i));
    }
    HistoryRecord front() const { return (*this)[0]; }
    HistoryRecord back() const { return (*this)[size() - 1]; }

    // How many records keep their texts.
    std::size_t keptCount() const { return kept_.size(); }
    // Memory held: the packed records and the kept texts.
    std::size_t bytesHeld() const;
    static constexpr std::size_t kPackedSize = sizeof(HistoryRecord::Packed);

    using const_iterator = IndexIterator<HistoryRecords, HistoryRecord>;
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

  private:
    const HistoryRecord::Kept* keptOf(std::size_t record) const;

    std::vector<HistoryRecord::Packed> packed_;
    std::vector<HistoryRecord::Kept> kept_;  // in record order
    std::string keptTexts_;
};

}  // namespace mitoran
