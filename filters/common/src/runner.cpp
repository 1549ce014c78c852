/*
 * Holds the steps filters share around their own work: the arguments are gathered into a Call, the
 * scene is checked, and messages or refusals are shown and turned into the filter's answer. The
 * box functions take the file name and parent window from the Call, and go through PressedIn and
 * AnswerFor, so a filter's own box and the common one follow the same answer rule.
 */
#include "filtercommon/runner.h"

#include "dravel/atomic_file.h"
#include "dravel/paths.h"
#include "filtercommon/handover.h"
#include "filtercommon/text.h"
#include "platform/prompt.h"

namespace filterkit {

// The path is copied into the Call; the other arguments are passed on as they came, so what they
// point to must outlive its use.
Call MakeCall(const char* path, QWidget* frame, tObjectSet* objects, tUnDataSet* unrecognized, CDirect3D* engine,
              tSystemRequest request, QLModule host, QLModule module) {
    return Call{CopyFilterPath(path), frame, objects, unrecognized, engine, request, host, module};
}

bool HasScene(const Call& call, Needs needs) {
    switch (needs) {
        case Needs::nothing: return true;
        case Needs::objects: return call.objects != nullptr;
        case Needs::objectsAndEngine: return call.objects && call.engine;
    }
    return false;
}

WaitCursor::WaitCursor(bool on) : on_(on) {
    if (on_) platform::beginWaitCursor();
}

// Ends only what the constructor began, on every way out of the scope.
WaitCursor::~WaitCursor() {
    if (on_) platform::endWaitCursor();
}

namespace {

// The id of the button pressed in `box`, or in the filter message box.
int PressedIn(MessageBox box, QWidget* frame, const char* what, const char* why, unsigned style) {
    return box ? box(frame, what, why, style) : ShowFilterMessage(frame, what, why, style, BoxAnswer::pressed);
}

// `what` with the call's file after it, as `names` says.
std::string Named(const char* what, Names names, const Call& call) {
    std::string text = what ? what : "";
    switch (names) {
        case Names::nothing: break;
        case Names::fileName: text += GetFileNamePart(call.path); break;
        case Names::path: text += call.path; break;
    }
    return text;
}

}  // namespace

// A `why` that is not null replaces the message's own reason.
DWORD ShowMessage(MessageBox box, BoxAnswer answer, const Call& call, const Message& message, const char* why) {
    const std::string what = Named(message.what, message.names, call);
    return DWORD(AnswerFor(answer, PressedIn(box, call.frame, what.c_str(), why ? why : message.why, message.style)));
}

DWORD ShowRefusal(MessageBox box, BoxAnswer answer, const Call& call, const Refusal& refusal, const std::string& what,
                  const std::string& error) {
    // Shows no box when the refusal allows silence and the reader left neither headline nor error;
    // the answer is then the fixed word, or 0.
    if (refusal.silentWithoutReason && what.empty() && error.empty()) return refusal.word.value_or(0);
    const std::string headline = Named(refusal.readerWhat ? what.c_str() : refusal.what, refusal.names, call);
    const std::string why = refusal.before + error + refusal.after;
    const int pressed = PressedIn(box, call.frame, headline.c_str(), why.c_str(), refusal.style);
    // A fixed word wins over the button pressed, though the box is still shown.
    return refusal.word ? *refusal.word : DWORD(AnswerFor(answer, pressed));
}

// kGoOn lets the filter continue; otherwise the outcome carries the answer to return.
Outcome NeedScene(MessageBox box, BoxAnswer answer, const Call& call, Needs needs, const Message& message) {
    if (HasScene(call, needs)) return kGoOn;
    return ShowMessage(box, answer, call, message);
}

// Looks for the extension anywhere in the last five characters, not just at the end: "ship.objx"
// is searched from ".objx", so ".obj" is found. An extension longer than five characters never
// matches.
bool EndsNearWith(std::string_view path, std::string_view extension) {
    const std::string lower = LowerCase(path);
    return lower.find(LowerCase(extension), lower.size() > 5 ? lower.size() - 5 : 0) != std::string::npos;
}

// The position of the first extension that fits, so the order of the list decides when several do.
int ExtensionIndex(std::string_view path, std::initializer_list<std::string_view> extensions) {
    int index = 0;
    for (std::string_view extension : extensions) {
        if (EndsWithNoCase(path, extension)) return index;
        ++index;
    }
    return -1;
}

bool ReplaceFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error) {
    // A span of pointer and size: the range form would add the library's
    // range helpers to the exports of a filter that has none of its own.
    return WriteFileAtomically(path, std::span<const uint8_t>(bytes.data(), bytes.size()), error);
}

}  // namespace filterkit
