/*
 * Builds a complete car file in memory, byte by byte, and queues an answer for the export's game
 * dialog. The byte helpers store words low byte first whatever the machine, and floats pass
 * through them as their bit patterns. They do not grow or check the buffer, so it must have its
 * full size before the first write. It starts zeroed, which leaves unwritten fields at 0 and ends
 * the names.
 */
#include "highstakes_fixture.h"

#include <QDialog>
#include <QPushButton>
#include <cstring>

namespace hstest {

void Put32(Bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i));
}
void PutF(Bytes& b, size_t at, float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    Put32(b, at, bits);
}
void PutText(Bytes& b, size_t at, const std::string& text) { std::memcpy(b.data() + at, text.data(), text.size()); }
uint32_t Get32(const Bytes& b, size_t at) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= uint32_t(b[at + size_t(i)]) << (8 * i);
    return v;
}
float GetF(const Bytes& b, size_t at) {
    const uint32_t bits = Get32(b, at);
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}

Bytes SmallCarFile(uint32_t version) {
    const uint32_t V = 3, T = 1;
    Bytes b(0x2038 + 152 * V + 56 * T, 0);
    Put32(b, 0x0000, version);
    Put32(b, 0x0008, T);
    Put32(b, 0x000C, V);
    Put32(b, 0x0010, 1);
    // Each offset counts from 0x2038, where the header ends. With V = 3 the triangle table is at
    // 72, the damaged vertices are at 368, and the last block starts at 476 and takes the
    // remaining 36 of the 512 bytes.
    const uint32_t offsets[14] = {
        0,           12 * V,       24 * V,       24 * V + 56,  56 * V + 56,  68 * V + 56,  80 * V + 56,
        92 * V + 56, 104 * V + 56, 116 * V + 56, 128 * V + 56, 132 * V + 56, 136 * V + 56, 140 * V + 56};
    for (int i = 0; i < 14; ++i) Put32(b, 0x0014 + 4 * size_t(i), offsets[i]);
    Put32(b, 0x0058, 1);
    PutF(b, 0x005C, 4), PutF(b, 0x0060, 5), PutF(b, 0x0064, 6);
    Put32(b, 0x011C, 1);
    PutF(b, 0x0120, 1), PutF(b, 0x0124, 2), PutF(b, 0x0128, 3);
    // The first vertex and first triangle words at 0x0420 and 0x0620 stay zero, so the part starts
    // at the head of both tables.
    Put32(b, 0x0520, V);
    Put32(b, 0x0720, T);
    Put32(b, 0x0820, 2);
    b[0x0824] = 11, b[0x0864 + 4] = 22, b[0x08E4 + 7] = 33;  // colour 0 table 1, colour 1 table 2, colour 1 table 4
    PutText(b, 0x0A28, "HWYN900");
    PutText(b, 0x0E28, "Body");
    const size_t h = 0x2038;
    const float vertices[3][3] = {{0.5f, 0, 0}, {1, 0, 0}, {0.25f, 1, 0.5f}};
    const float damaged[3][3] = {{0.5f, 0, 0.25f}, {1, 0, 0}, {0.25f, 1, 0.5f}};
    for (size_t v = 0; v < V; ++v)
        for (size_t k = 0; k < 3; ++k) {
            PutF(b, h + 12 * v + 4 * k, vertices[v][k]);
            PutF(b, h + offsets[1] + 12 * v + 4 * k, k == 0 ? 0.6f : k == 2 ? 0.8f : 0.0f);
            PutF(b, h + offsets[8] + 12 * v + 4 * k, damaged[v][k]);
            PutF(b, h + offsets[9] + 12 * v + 4 * k, k == 1 ? 1.0f : 0.0f);
        }
    const size_t t = h + offsets[2];
    Put32(b, t, 3);  // page 3
    Put32(b, t + 4, 0), Put32(b, t + 8, 1), Put32(b, t + 12, 2);
    Put32(b, t + 28, 0x01020015);  // bits 0, 2, 4, 17 and 24
    PutF(b, t + 32, 0.1f), PutF(b, t + 36, 0.2f), PutF(b, t + 40, 0.3f);
    PutF(b, t + 44, 0.4f), PutF(b, t + 48, 0.5f), PutF(b, t + 52, 0.6f);
    const size_t flags = h + offsets[11];
    Put32(b, flags, 4), Put32(b, flags + 4, 0), Put32(b, flags + 8, 4);
    return b;
}

void AnswerGame(qltest::ScriptedPrompts& prompts, int buttonId) {
    // The handler runs after this function has returned, so buttonId is captured by value. An id
    // that no button bears is skipped and the dialog is still accepted.
    prompts.answerDialog({"IDD_FCE_GAME", IDOK, [buttonId](QObject* dialog) {
                              if (buttonId == 0) return int(IDCANCEL);
                              auto* button = dialog->findChild<QPushButton*>(QString::number(buttonId));
                              if (button) button->click();
                              return int(IDOK);
                          }});
}

}  // namespace hstest
