// Texture search paths, textures by index and lazy loading through
// registered loaders, with no graphics context.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "fennick/device.h"
#include "fennick/textureset.h"

namespace fs = std::filesystem;

namespace {

// A folder of files removed at the end of the test.
class TempFolder {
public:
    TempFolder() {
        // The counter separates folders made within one process and the process id separates test
        // processes running side by side, so no two tests share files.
        static std::atomic<int> counter{0};
        path_ = fs::temp_directory_path() /
                ("fennick_textures_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        fs::create_directories(path_);
    }
    ~TempFolder() {
        // With an error code, remove_all reports a file system error there instead of throwing,
        // which would end the program from inside a destructor.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    // Makes the missing parent folders first and returns the full path in its spelling on disk,
    // which the tests compare with what FindFile returns.
    std::string Write(const std::string& relative, const std::string& content = "x") {
        fs::path p = path_ / relative;
        fs::create_directories(p.parent_path());
        // The stream is a temporary, so the file is closed and complete before the path is
        // returned.
        std::ofstream(p) << content;
        return p.string();
    }
    std::string Folder() const { return path_.string() + "/"; }

private:
    fs::path path_;
};

// A loader that makes a 2 x 1 image and remembers the paths it was given.
struct FakeLoader {
    std::vector<std::string> calls;
    bool fail = false;
    tTextureSet::LoadEntry Entry() {
        // The entry captures this, so a FakeLoader must outlive the set that calls it. The tests
        // declare the loader before the set for that order of destruction.
        return [this](const char* path) -> tTextureRecord* {
            // Recorded before the failure check, so a failed attempt counts as a call too.
            calls.push_back(path);
            if (fail) return nullptr;
            // Record and pixels are allocated with new and not freed here; they pass to the
            // caller.
            auto* r = new tTextureRecord{2, 1, 32, path, new DWORD[2]{0x11223344, 0x55667788}};
            return r;
        };
    }
};

class CountingDevice : public tRenderDevice {
public:
    // Counting up before returning makes the first handle 1, so no surface gets 0, the value that
    // the restore test takes for none.
    uintptr_t CreateSurface(const DWORD*, int, int, tPixelOrder) override { return ++made; }
    void ReleaseSurface(uintptr_t) override { ++released; }
    int made = 0;
    int released = 0;
};

}  // namespace

TEST(TextureSet, PathsAreKeptOnceInOrder) {
    tTextureSet set;
    EXPECT_EQ(set.AddPath("C:\\cars\\"), 0);
    EXPECT_EQ(set.AddPath("/home/user/tex/"), 1);
    // The path also lacks the closing separator, which makes no difference to the comparison
    // either.
    EXPECT_EQ(set.AddPath("C:/cars"), 0);  // same folder, other separators
    EXPECT_EQ(set.AddPath("/home/user/tex"), 1);
    EXPECT_EQ(set.AddPath(""), -1);
    EXPECT_EQ(set.AddPath(nullptr), -1);
    ASSERT_EQ(set.GetPathCount(), 2);
    EXPECT_STREQ(set.GetPaths(0), "C:\\cars\\");  // stored as first given
    EXPECT_STREQ(set.GetPaths(1), "/home/user/tex/");
    EXPECT_EQ(set.GetPaths(2), nullptr);
    EXPECT_EQ(set.GetPaths(-1), nullptr);
}

TEST(TextureSet, AddInsertDeleteAndNames) {
    tTextureSet set;
    EXPECT_EQ(set.AddTexture("wheel.tga"), 0);
    EXPECT_EQ(set.AddTexture("body.tga", 64), 1);
    // Adding a known name returns its index instead of a second entry. Case and the kind of
    // separator do not count, as the two glass.tga lines show.
    EXPECT_EQ(set.AddTexture("WHEEL.TGA"), 0);
    EXPECT_EQ(set.AddTexture("sub\\glass.tga"), 2);
    EXPECT_EQ(set.AddTexture("sub/GLASS.tga"), 2);
    EXPECT_EQ(set.AddTexture(""), -1);
    EXPECT_EQ(set.AddTexture(nullptr), -1);
    EXPECT_EQ(set.GetTexture(1)->flags, 64u);

    EXPECT_EQ(set.InsertTexture("first.tga", 0), 0);
    // A position past the end appends: four textures are present, so 99 becomes index 4.
    EXPECT_EQ(set.InsertTexture("last.tga", 99), 4);
    const char* order[] = {"first.tga", "wheel.tga", "body.tga", "sub\\glass.tga", "last.tga"};
    ASSERT_EQ(set.GetCount(), 5);
    for (int i = 0; i < 5; ++i) EXPECT_STREQ(set.GetName(i), order[i]);

    // Replacing keeps the position: delete, then insert at the same index.
    ASSERT_TRUE(set.DeleteTexture(2));
    // The delete moved the later textures down by one and this insert moves them up again, so
    // their indices end as they began.
    EXPECT_EQ(set.InsertTexture("paint.tga", 2), 2);
    EXPECT_STREQ(set.GetName(2), "paint.tga");
    EXPECT_EQ(set.FindTexture("body.tga"), -1);

    EXPECT_FALSE(set.DeleteTexture(5));
    EXPECT_FALSE(set.DeleteTexture(-1));
    EXPECT_EQ(set.GetName(5), nullptr);
    EXPECT_EQ(set.GetName(-1), nullptr);
    EXPECT_EQ(set.GetTexture(5), nullptr);
    EXPECT_EQ(set.GetImage(5), nullptr);
    set.DeleteAll();
    EXPECT_EQ(set.GetCount(), 0);
    EXPECT_EQ(set.GetName(0), nullptr);
}

TEST(TextureSet, FindsFilesThroughSearchPathsWithoutRegardToCase) {
    TempFolder dir;
    // The case on disk differs from that of the paths and names used below, so the lookup has to
    // match folders as well as files without regard to case.
    std::string wheel = dir.Write("Cars/VW/Wheel.TGA");
    std::string chrome = dir.Write("shared/chrome.bmp");
    tTextureSet set;
    set.AddPath((dir.Folder() + "cars\\").c_str());
    set.AddPath((dir.Folder() + "SHARED").c_str());

    EXPECT_EQ(set.FindFile("vw\\wheel.tga"), wheel);            // below a path with its folder
    // The folder in the name is not below any search path, so only the last part, Chrome.BMP, is
    // looked for in each of them.
    EXPECT_EQ(set.FindFile("C:\\game\\Chrome.BMP"), chrome);    // by file name alone
    EXPECT_EQ(set.FindFile(wheel.c_str()), wheel);              // as it stands
    EXPECT_EQ(set.FindFile("..\\shared\\chrome.bmp"), chrome);  // ".." is not followed below a path
    EXPECT_EQ(set.FindFile("missing.tga"), "");
    EXPECT_EQ(set.FindFile("vw"), "");  // a folder is not a texture
    EXPECT_EQ(set.FindFile(""), "");
}

TEST(TextureSet, ImagesLoadLazilyThroughTheLoaderOfTheExtension) {
    TempFolder dir;
    std::string file = dir.Write("Body.PNG");
    FakeLoader png, other;
    tTextureSet set;
    // One string lists several extensions, here one to a line. The file's extension, PNG, is the
    // second entry of the other loader's list, so that loader must be chosen.
    set.AddLoader("bmp\r\n", other.Entry());
    set.AddLoader("jpg\r\nPNG\r\n", png.Entry());
    set.AddPath(dir.Folder().c_str());
    int body = set.AddTexture("body.png");
    int missing = set.AddTexture("none.png");
    EXPECT_TRUE(png.calls.empty());  // nothing is loaded before it is needed

    const tTextureImage* image = set.GetImage(body);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width, 2);
    EXPECT_EQ(image->height, 1);
    EXPECT_EQ(image->pixels, (std::vector<DWORD>{0x11223344, 0x55667788}));
    ASSERT_EQ(png.calls.size(), 1u);
    EXPECT_EQ(png.calls[0], file);
    EXPECT_TRUE(other.calls.empty());
    // The same pointer comes back, so the image is kept by the set and not built again.
    EXPECT_EQ(set.GetImage(body), image);  // loaded once
    EXPECT_EQ(png.calls.size(), 1u);

    EXPECT_EQ(set.GetImage(missing), nullptr);
    // Set even though no file was found, so the mark means tried, not loaded.
    EXPECT_TRUE(set.GetTexture(missing)->loadTried);
    EXPECT_EQ(png.calls.size(), 1u);  // no file, no loader call
}

// An extension of a loader's list may stand between spaces and tabs, after "*." or ".".
TEST(TextureSet, LoaderExtensionsLoseTheirBlanksAndLeadingDots) {
    struct tCase {
        const char* extensions;
        bool loads;
    };
    // Spaces and tabs go from both ends of an entry, and a semicolon separates entries like a line
    // end. A blank inside "p ng" stays and spoils the match, and a form feed is not trimmed.
    const tCase cases[] = {
        {" \t*.Png\t ", true}, {"tga; .png ", true}, {"\tpng\r\n", true}, {"p ng", false}, {"\fpng", false},
    };
    for (const tCase& c : cases) {
        TempFolder dir;
        dir.Write("body.png");
        FakeLoader png;
        tTextureSet set;
        set.AddLoader(c.extensions, png.Entry());
        set.AddPath(dir.Folder().c_str());
        EXPECT_EQ(set.GetImage(set.AddTexture("body.png")) != nullptr, c.loads) << '"' << c.extensions << '"';
    }
}

TEST(TextureSet, BadLoaderRecordsAreRefusedAndFreed) {
    auto make = [](DWORD w, DWORD h, DWORD bits, bool pixels) {
        // The extra element keeps the array from being empty when a side is 0, so such a record
        // has pixels and is refused for its size alone.
        return new tTextureRecord{w, h, bits, nullptr, pixels ? new DWORD[size_t(w) * h + 1]() : nullptr};
    };
    EXPECT_EQ(TakeTextureRecord(nullptr), nullptr);
    EXPECT_EQ(TakeTextureRecord(make(2, 2, 24, true)), nullptr);
    EXPECT_EQ(TakeTextureRecord(make(0, 2, 32, true)), nullptr);
    EXPECT_EQ(TakeTextureRecord(make(2, 2, 32, false)), nullptr);
    // 0x10000 times 0x10000 is 2 to the power 32, which wraps to 0 in 32 bits. The array holds one
    // pixel, so the size must be refused before any pixel is read.
    EXPECT_EQ(TakeTextureRecord(new tTextureRecord{0x10000, 0x10000, 32, nullptr, new DWORD[1]}), nullptr);
    std::unique_ptr<tTextureImage> ok = TakeTextureRecord(make(3, 2, 32, true));
    ASSERT_NE(ok, nullptr);
    // 3 x 2 pixels: the count comes from the sides, and the spare element is left out.
    EXPECT_EQ(ok->pixels.size(), 6u);

    TempFolder dir;
    dir.Write("a.png");
    FakeLoader failing;
    failing.fail = true;
    tTextureSet set;
    set.AddLoader("png", failing.Entry());
    set.AddPath(dir.Folder().c_str());
    int t = set.AddTexture("a.png");
    EXPECT_EQ(set.GetImage(t), nullptr);
    EXPECT_EQ(set.GetImage(t), nullptr);
    EXPECT_EQ(failing.calls.size(), 1u);  // a failed load is not repeated ...
    set.ForgetImage(t);
    failing.fail = false;
    EXPECT_NE(set.GetImage(t), nullptr);  // ... until it is forgotten
}

TEST(TextureSet, RestoreTexturesIsANoOpWithoutDeviceAndMakesSurfacesWithOne) {
    TempFolder dir;
    dir.Write("a.png");
    FakeLoader png;
    tTextureSet set;
    set.AddLoader("png", png.Entry());
    set.AddPath(dir.Folder().c_str());
    int a = set.AddTexture("a.png");
    set.AddTexture("missing.png");

    // Without a device not even the images are loaded, as the empty call list shows.
    EXPECT_EQ(set.RestoreTextures(nullptr), 0);
    EXPECT_TRUE(png.calls.empty());

    CountingDevice device;
    // Counts the textures that got a surface: a.png does, missing.tga... has no file and does not.
    EXPECT_EQ(set.RestoreTextures(&device), 1);
    EXPECT_NE(set.GetTexture(a)->surface, 0u);
    EXPECT_EQ(set.RestoreTextures(&device), 1);  // the old surface is given back first
    EXPECT_EQ(device.released, 1);
    // The device is declared after the set and is destroyed before it. Deleting the texture here
    // returns the last surface while the device still exists.
    EXPECT_TRUE(set.DeleteTexture(a));
    EXPECT_EQ(device.released, 2);
}
