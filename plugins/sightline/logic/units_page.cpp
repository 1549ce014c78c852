/*
 * Carries out the page's actions on the shared UnitTable and keeps the sorted entries, the
 * selection and the field texts that the widgets show. Open fills the entries; before Add or
 * UpdateProperties the caller passes the typed texts through SetFields, and afterwards reads
 * Entries, Selection and Fields again. Entries point straight at units in the table, so after a
 * unit is removed elsewhere Open must run before they are used. A change to the default unit also
 * goes to Global and asks for a redraw.
 */
#include "sightline/logic/units_page.h"

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cstdio>
#include <cstdlib>

#include "common/announce.h"
#include "dravel/global.h"
#include "dravel/text_chars.h"
#include "sdk/requests.h"
#include "sdk/results.h"

namespace sightline {

namespace {

// Compares addresses, not names, because two units may share a full name.
int IndexOf(const UnitTable& table, const MeasurementUnit* unit) {
    for (int i = 0; i < table.Count(); ++i)
        if (table.At(i) == unit) return i;
    return -1;
}

bool IsDisplayUnit(const MeasurementUnit& unit) {
    // The factor is narrowed to float first: Global holds a float, and 1.06f is not equal to the
    // double 1.06.
    return static_cast<float>(unit.factor) == Global.unitFactor && unit.shortName == Global.unitName;
}

std::string Cut(const std::string& s) { return s.size() > kUnitNameMax ? s.substr(0, kUnitNameMax) : s; }

}  // namespace

std::string UnitEntryText(const MeasurementUnit& unit, bool current) {
    return current ? unit.fullName + " (Default)" : unit.fullName;
}

bool ParseFactor(const std::string& text, double& factor) {
    // The C locale's number form whatever the program's locale; a comma
    // typed as the decimal mark, as a German or French desktop's user types
    // it, stands for the point (a coefficient has no thousands).
    std::string typed = text;
    // "1,06" becomes "1.06". Text that already has a point is left as typed.
    if (typed.find('.') == std::string::npos) {
        const size_t comma = typed.find(',');
        if (comma != std::string::npos) typed[comma] = '.';
    }
    const char* begin = TrimStart(typed.c_str(), kSpaceOrTab).data();
    char* end = nullptr;
    locale_t c = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(0));
    // If the C locale cannot be created, the number is read in the program's locale instead.
    const double value = c ? strtod_l(begin, &end, c) : std::strtod(begin, &end);
    if (c) freelocale(c);
    // strtod leaves end at begin when it finds no number. Text after a number is accepted, so "2.5
    // mm" gives 2.5.
    if (end == begin) return false;
    // strtod also reads "inf" and "nan", which are refused here. The caller's factor is written
    // only after both checks.
    if (!ValidUnitFactor(value)) return false;
    factor = value;
    return true;
}

std::string FormatFactor(double factor) {
    // "%.4f" in the C locale's form, whatever locale the program runs in, so
    // that the page reads back what it shows.
    char text[64];
    const auto done = std::to_chars(text, text + sizeof text, factor, std::chars_format::fixed, 4);
    // A number too long for the buffer shows as 0.0000, which ParseFactor refuses if it is read
    // back.
    return done.ec == std::errc() ? std::string(text, done.ptr) : std::string("0.0000");
}

UnitsPageModel::UnitsPageModel(UnitTable& table, tSystemRequest request, std::function<void(const char*)> message)
    : table_(table), request_(request), message_(std::move(message)) {}

// Equal texts go after those already present. The selection is not moved along, so callers select
// again afterwards.
int UnitsPageModel::Insert(const std::string& text, MeasurementUnit* unit) {
    // The list box is sorted: an entry goes before the first greater text.
    auto at = std::upper_bound(entries_.begin(), entries_.end(), text,
                               [](const std::string& t, const UnitEntry& e) { return t < e.text; });
    const int index = static_cast<int>(at - entries_.begin());
    entries_.insert(at, UnitEntry{text, unit});
    return index;
}

void UnitsPageModel::Open() {
    entries_.clear();
    for (int i = 0; i < table_.Count(); ++i) {
        MeasurementUnit* u = table_.At(i);
        // The mark goes to a unit flagged as default and also to one that matches Global, so more
        // than one entry can carry it.
        Insert(UnitEntryText(*u, (u->flags & UF_DEFAULT) || IsDisplayUnit(*u)), u);
    }
    Select(0);
}

void UnitsPageModel::Select(int entry) {
    // An entry outside the list, such as 0 in an empty one, clears the selection but leaves the
    // field texts as they were.
    if (entry < 0 || entry >= static_cast<int>(entries_.size())) {
        selection_ = -1;
        return;
    }
    selection_ = entry;
    const MeasurementUnit& u = *entries_[static_cast<size_t>(entry)].unit;
    fields_.fullName = u.fullName;
    fields_.shortName = u.shortName;
    fields_.coefficient = FormatFactor(u.factor);
    fields_.persistent = (u.flags & UF_PERSISTENT) != 0;
}

bool UnitsPageModel::ReadFactor(double& factor) {
    if (ParseFactor(fields_.coefficient, factor)) return true;
    if (message_) message_(kBadCoefficient);
    return false;
}

void UnitsPageModel::Redraw() { toolcommon::Announce(request_, PR_REDRAW); }

bool UnitsPageModel::Add() {
    MeasurementUnit unit;
    // Read first, so a refused coefficient leaves both table and list unchanged.
    if (!ReadFactor(unit.factor)) return false;
    unit.fullName = Cut(fields_.fullName);
    unit.shortName = Cut(fields_.shortName);
    unit.flags = fields_.persistent ? UF_PERSISTENT : 0;
    const int index = table_.Append(unit);
    if (index < 0) return false;
    // The table appends at its end while the list inserts by text, so the two indices differ. The
    // entry must point at the table's copy, not at the local unit.
    Select(Insert(unit.fullName, table_.At(index)));
    return true;
}

bool UnitsPageModel::Remove() {
    if (entries_.size() == 1) {
        if (message_) message_(kCantDeleteLastUnit);
        return false;
    }
    if (selection_ < 0) return false;
    MeasurementUnit* unit = entries_[static_cast<size_t>(selection_)].unit;
    // The entry goes before the table frees the unit, so the list does not keep a pointer to a
    // deleted object.
    entries_.erase(entries_.begin() + selection_);
    table_.Remove(IndexOf(table_, unit));
    Select(0);
    return true;
}

bool UnitsPageModel::SetAsDefault() {
    if (selection_ < 0) return false;
    // Clears the flag on every listed unit first, leaving one default. Texts change in place
    // without sorting again, which keeps selection_ on the same unit.
    for (UnitEntry& e : entries_) {
        e.unit->flags &= ~UF_DEFAULT;
        e.text = e.unit->fullName;
    }
    UnitEntry& chosen = entries_[static_cast<size_t>(selection_)];
    chosen.unit->flags |= UF_DEFAULT;
    chosen.text = UnitEntryText(*chosen.unit, true);
    ApplyDisplayUnit(*chosen.unit);
    Redraw();
    return true;
}

bool UnitsPageModel::UpdateProperties() {
    if (selection_ < 0) return false;
    double factor = 0;
    // Parsed into a local, so a refusal leaves the unit as it was.
    if (!ReadFactor(factor)) return false;
    UnitEntry& entry = entries_[static_cast<size_t>(selection_)];
    MeasurementUnit& u = *entry.unit;
    u.factor = factor;
    u.fullName = Cut(fields_.fullName);
    u.shortName = Cut(fields_.shortName);
    // Replaces only the persistent bit: flags 0x3 with the box cleared become 0x2, still the
    // default.
    u.flags = (u.flags & ~UF_PERSISTENT) | (fields_.persistent ? UF_PERSISTENT : 0);
    const bool current = (u.flags & UF_DEFAULT) != 0;
    entry.text = UnitEntryText(u, current);
    if (current) {
        ApplyDisplayUnit(u);
        Redraw();
    }
    return true;
}

}  // namespace sightline
