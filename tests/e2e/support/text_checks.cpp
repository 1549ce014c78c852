/*
 * Turns the texts and controls recorded in a frame dump into failure lines, so an empty string
 * means nothing was found. Both CutTexts forms hand texts to PutCut, which compares each with its
 * room and with its owner's other texts and controls; the other two checks judge the controls'
 * rectangles and flags. The dump is only read, and nothing is kept between calls.
 */
#include "e2e/support/text_checks.h"

#include <sstream>

namespace e2e {

namespace {

// A button has a control record beside its text record.
bool SameControl(const DumpControl& c, const DumpText& t) {
    // Without this match a button's text would be reported as lying under the button itself.
    return c.className == t.className && ToString(c.rect) == ToString(t.rect);
}

std::string Name(const DumpText& t) {
    return "\"" + t.text + "\" (" + t.className + ") of " + t.owner + " " + ToString(t.rect);
}

std::string Name(const DumpControl& c) {
    return c.className + " \"" + c.text + "\" of " + c.owner + " " + ToString(c.rect);
}

void PutCut(std::ostream& out, const FrameDump& d, const DumpText& t) {
    const std::string name = Name(t);
    // One direction is enough: a text needing 80x14 with room for 60x14 is reported, while one
    // that needs exactly its room passes.
    if (t.needWidth > t.roomWidth || t.needHeight > t.roomHeight)
        out << name << " needs " << t.needWidth << "x" << t.needHeight << ", has " << t.roomWidth << "x" << t.roomHeight
            << "\n";
    // Comparing addresses gives each overlapping pair one line and keeps a text from meeting
    // itself.
    for (const DumpText& other : d.texts)
        if (&other < &t && other.owner == t.owner && other.rect.Intersects(t.rect))
            out << name << " and \"" << other.text << "\" " << ToString(other.rect) << " lie over each other\n";
    for (const DumpControl& c : d.controls)
        if (c.owner == t.owner && !SameControl(c, t) && c.className.find("Scroll") == std::string::npos &&
            c.rect.Intersects(t.rect))
            out << name << " lies under " << c.className << " " << ToString(c.rect) << "\n";
}

}  // namespace

std::string CutTexts(const FrameDump& d, const std::string& owner) {
    std::ostringstream out;
    for (const DumpText& t : d.texts)
        if (t.owner == owner) PutCut(out, d, t);
    return out.str();
}

std::string CutTexts(const FrameDump& d) {
    std::ostringstream out;
    for (const DumpText& t : d.texts) PutCut(out, d, t);
    return out.str();
}

std::string MisplacedControls(const FrameDump& d, const std::string& owner, const Rect& window) {
    std::ostringstream out;
    for (const DumpControl& c : d.controls) {
        if (c.owner != owner || c.inside) continue;
        // A control past the window gets this line alone, not the parent's as well; a clipped
        // control that is scrolled passes.
        if (!window.Contains(c.rect))
            out << Name(c) << " reaches past the window " << ToString(window) << "\n";
        else if (c.clipped && !c.scrolled)
            out << Name(c) << " reaches past the edge of a parent\n";
        for (const DumpControl& other : d.controls)
            if (&other < &c && other.owner == owner && !other.inside && other.rect.Intersects(c.rect))
                out << Name(c) << " and " << Name(other) << " lie over each other\n";
    }
    for (const DumpText& t : d.texts)
        if (t.owner == owner && !window.Contains(t.rect))
            out << Name(t) << " reaches past the window " << ToString(window) << "\n";
    return out.str();
}

std::string UnreachableControls(const FrameDump& d, const Rect& screen) {
    std::ostringstream out;
    for (const DumpControl& c : d.controls) {
        const DumpBar* bar = d.Dock(c.owner);
        // Controls whose owner is no dock, or a hidden or floating one, are not judged.
        if (!bar || !bar->shown || bar->floating) continue;
        if (!c.exposed || !screen.Contains(c.rect))
            out << "\"" << c.text << "\" (" << c.className << ") of " << c.owner << " " << ToString(c.rect)
                << (c.scrolled ? " scrolled" : "") << (c.exposed ? "" : " not exposed") << "\n";
    }
    return out.str();
}

}  // namespace e2e
