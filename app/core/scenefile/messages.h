// The texts the scene file reader and writer show (message boxes with an OK
// button, through the prompt service).
#pragma once

namespace qlm::msg {

constexpr const char* kNotQlm = "Not a QLM file!";
constexpr const char* kSizeMismatch = "Invalid file format: file size mismatch!";
// As a refusal, such as for a descriptor counting more records than the bytes left can hold,
// nothing is kept; shown for a chunk cut off by the end, what came before it stays.
constexpr const char* kCorrupted = "Corrupted File. Reading aborted!";
// Shown at most once per parse, and not when the parse is told beforehand that the payload is
// damaged.
constexpr const char* kWrittenWithErrors =
    "The File is corrupted or written with errors.\nThe program will try to read it anyway";
constexpr const char* kTooManyMaterials =
    "The file's faces use more materials than a scene file can make. The file was not read.";
constexpr const char* kNothingRead = "The file holds nothing that can be read.";
constexpr const char* kNoMemory = "There is not enough memory to open the file.";
// Ends the parse, but what was staged before it is kept.
constexpr const char* kObjectBeforeMeshes = "Error: OBJECT chunk prior MESHES_DESC. Reading aborted";
constexpr const char* kMaterialBeforeDesc = "Error: MATERIAL chunk prior MATERIAL_DESC. Reading aborted";
constexpr const char* kChunkSizeMismatch = "Error: Chunk size and actually contaied data size mismatch.";
// Only this data chunk is passed over; the object's later sub-chunks are still read.
constexpr const char* kVertsDataBeforeDesc = "Error: VERTS_DATA chunk prior VERTS_DESC. Skipping!";
constexpr const char* kFaceDataBeforeDesc = "Error: FACE_DATA chunk prior FACES_DESC. Skipping!";
constexpr const char* kCompressFailed = "Error while compressing. The file was saved uncompressed.";

}  // namespace qlm::msg
