// The texture files an .smf file names, found beside the model and in the
// game's ART folder.  A name from the file becomes one path component: the
// text after its last '\\' or '/'; a name that leaves no usable component
// ("..", ".", "", a drive) names no file.
#pragma once
#include <string>

class QWidget;

namespace evolution {

// Where an EVO1 texture token is found: the reference the material is named
// after ("..\\ART\\" and the token's last component, as the game writes it)
// and the .RAW file's path: the ART folder beside the model's folder
// (matched ignoring case), then that component.  `rawPath` is empty when the
// token leaves no usable component.
struct ArtTexture {
    std::string reference;
    std::string rawPath;
};
ArtTexture ArtTextureFor(const std::string& modelFolder, const std::string& token);

// Turns the .RAW file at `rawPath` (with the .act and optional .opa files of
// the same base beside it, names matched ignoring case) into "<base>.tga" in
// `targaFolder` ("" = the current folder) and returns that file name; a
// non-empty Targa file of that name there is taken as it is.  "" when the
// files are missing, damaged or the Targa cannot be written: unless `quiet`
// the filter's message box then says so with `shownPath` as its text.
std::string ConvertRawToTga(QWidget* parent, const std::string& rawPath, const std::string& shownPath,
                            const std::string& targaFolder, bool quiet);

// The texture file an EVO2 texture line names in `folder` ("" = the current
// folder): the line without its quotes, lower-cased; when no file of that
// name is there (ignoring case) and it has ".tif", the same name with ".tga".
// The name of the file found, or "" for none or a line that is not one file
// name.
std::string FindQuotedTexture(const std::string& folder, const std::string& line);

}  // namespace evolution
