/*
 * Keeps each record as a Packed value and, only when its date, time and count texts differ from
 * what the program would write for those values, also keeps the texts. push makes that check: a
 * record in written form stores nothing more, and any other appends its three texts to keptTexts_
 * with a Kept entry giving their offset and sizes. HistoryRecord's text getters either slice that
 * buffer or write the text again from the values. Kept entries are appended in record order, and
 * keptOf's binary search depends on that.
 */
#include "data/history_records.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace mitoran {
namespace {

// Each field is two digits followed by a three-byte UTF-8 character, so 3 × (2 + 3) = 15 bytes;
// the offsets 0, 5 and 10 used below follow from this.
constexpr std::size_t kTimeLength = 15;  // "07時05分09秒"
constexpr std::string_view kHour = "時", kMinute = "分", kSecond = "秒";

// A non-digit byte gives a value above 9 after subtracting '0'. A byte below '0' goes negative and
// wraps to a large unsigned value, so one comparison rejects both sides. For example "07" gives 7.
bool twoDigits(std::string_view t, std::size_t at, std::uint8_t& value) {
    const unsigned hi = static_cast<unsigned char>(t[at]) - '0';
    const unsigned lo = static_cast<unsigned char>(t[at + 1]) - '0';
    if (hi > 9 || lo > 9) return false;
    value = static_cast<std::uint8_t>(hi * 10 + lo);
    return true;
}

// Reads a time text that is exactly in the written form, two digits to each field.
bool readWrittenTime(std::string_view t, std::uint8_t& h, std::uint8_t& m, std::uint8_t& s) {
    // The size is checked first, so the fixed offsets and substr calls stay in range. Any two
    // digits are accepted, so an hour of 99 passes.
    return t.size() == kTimeLength && twoDigits(t, 0, h) && t.substr(2, 3) == kHour &&
           twoDigits(t, 5, m) && t.substr(7, 3) == kMinute && twoDigits(t, 10, s) &&
           t.substr(12, 3) == kSecond;
}

// The value must be below 100; the hour, minute and second read by twoDigits always are.
void writeTwoDigits(char* p, unsigned v) {
    p[0] = static_cast<char>('0' + v / 10);
    p[1] = static_cast<char>('0' + v % 10);
}

// True only when writeStoredDate can write `day` and its output equals `text` byte for byte. A
// date it cannot write makes the record keep its text.
bool isWrittenDate(std::string_view text, Date day) {
    char written[kStoredDateLength];
    return text.size() == kStoredDateLength && writeStoredDate(written, day) &&
           std::memcmp(written, text.data(), kStoredDateLength) == 0;
}

// The count text must equal plain to_chars output: "-3" matches -3, but "05", "+5" or " 5" do not,
// so such a record keeps its text.
bool isWrittenCount(std::string_view text, std::int16_t count) {
    char written[32];
    const auto [end, ec] = std::to_chars(written, written + sizeof written, count);
    return ec == std::errc() && text == std::string_view(written, end - written);
}

}  // namespace

// Kept texts lie in the buffer as date, then time, then count field, starting at kept_->at.
ShortText HistoryRecord::date() const {
    if (kept_) return ShortText(std::string_view(texts_ + kept_->at, kept_->dateSize));
    char written[kStoredDateLength];
    if (writeStoredDate(written, packed_.day))
        return ShortText(std::string_view(written, kStoredDateLength));
    return ShortText(formatStoredDate(packed_.day));  // never: such a date keeps its text
}

ShortText HistoryRecord::time() const {
    if (kept_)
        return ShortText(std::string_view(texts_ + kept_->at + kept_->dateSize, kept_->timeSize));
    // Writes the time again from the values, e.g. hour 7, minute 5, second 9 gives "07時05分09秒".
    char written[kTimeLength];
    writeTwoDigits(written, packed_.hour);
    std::memcpy(written + 2, kHour.data(), 3);
    writeTwoDigits(written + 5, packed_.minute);
    std::memcpy(written + 7, kMinute.data(), 3);
    writeTwoDigits(written + 10, packed_.second);
    std::memcpy(written + 12, kSecond.data(), 3);
    return ShortText(std::string_view(written, kTimeLength));
}

ShortText HistoryRecord::countText() const {
    if (kept_)
        return ShortText(std::string_view(texts_ + kept_->at + kept_->dateSize + kept_->timeSize,
                                          kept_->countSize));
    char written[32];
    const auto [end, ec] = std::to_chars(written, written + sizeof written, packed_.count);
    return ShortText(std::string_view(written, ec == std::errc() ? end - written : 0));
}

// When neither record keeps its texts, both dates are the written form of their day, so equal days
// mean equal texts.
bool HistoryRecord::sameDateText(const HistoryRecord& other) const {
    if (!kept_ && !other.kept_) return packed_.day == other.packed_.day;
    return date() == other.date();
}

HistoryRecords::HistoryRecords(const std::vector<RecordedSet>& sets) {
    reserve(sets.size());
    for (const RecordedSet& set : sets) push_back(set);
}

HistoryRecords::HistoryRecords(std::initializer_list<RecordedSet> sets) {
    reserve(sets.size());
    for (const RecordedSet& set : sets) push_back(set);
}

// The three checks are joined with &&, so a time that fails part way can leave hour or minute
// partly filled; the branch below resets them to zero for kept records.
void HistoryRecords::push(std::string_view date, Date day, std::string_view time,
                          std::int16_t count, std::string_view countText) {
    HistoryRecord::Packed p;
    p.day = day;
    p.count = count;
    const bool written = isWrittenDate(date, day) &&
                         readWrittenTime(time, p.hour, p.minute, p.second) &&
                         isWrittenCount(countText, count);
    if (!written) {
        p.hour = p.minute = p.second = 0;
        p.keptTexts = 1;
        // packed_.size() taken before the push_back below is the index this record is about to
        // get.
        kept_.push_back(
            {packed_.size(), keptTexts_.size(), date.size(), time.size(), countText.size()});
        keptTexts_.append(date).append(time).append(countText);
    }
    packed_.push_back(p);
}

// A record with kept texts is pushed again through push, because its texts_ points into its own
// history's buffer. push checks the texts again and copies them into this history's buffer only if
// they are still needed.
void HistoryRecords::push_back(const HistoryRecord& record) {
    if (!record.kept_) {
        packed_.push_back(record.packed_);
        return;
    }
    push(record.date().view(), record.day(), record.time().view(), record.count(),
         record.countText().view());
}

void HistoryRecords::clear() {
    packed_.clear();
    kept_.clear();
    keptTexts_.clear();
}

// Precondition: `record` has keptTexts set, so an entry with that index exists in kept_, which is
// sorted by record.
const HistoryRecord::Kept* HistoryRecords::keptOf(std::size_t record) const {
    const auto kept = std::lower_bound(
        kept_.begin(), kept_.end(), record,
        [](const HistoryRecord::Kept& k, std::size_t at) { return k.record < at; });
    return &*kept;
}

// Capacities are counted, so space that has been reserved but not filled is included.
std::size_t HistoryRecords::bytesHeld() const {
    return packed_.capacity() * sizeof(HistoryRecord::Packed) +
           kept_.capacity() * sizeof(HistoryRecord::Kept) + keptTexts_.capacity();
}

}  // namespace mitoran
