// The fontconfig lookup under the tests' own font sets: the exact Liberation face or an error, never the face
// fontconfig would offer in its place.
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "toolkit/gfx/font_lookup.h"

namespace brimto {

namespace {

const std::string kSets = BRIMTO_TEST_BINARY_DIR "/fontsets/";

// Makes one of cmake/BrimtoFontSets.cmake's sets fontconfig's current configuration for one test, and puts
// the machine's back after it.
class FontSet {
 public:
  explicit FontSet(const std::string& name) : machine_(FcConfigReference(nullptr)), config_(FcConfigCreate()) {
    const std::string file = kSets + name + ".conf";
    if (!FcConfigParseAndLoad(config_, reinterpret_cast<const FcChar8*>(file.c_str()), FcTrue) ||
        !FcConfigBuildFonts(config_) || !FcConfigSetCurrent(config_))
      throw std::runtime_error("the font set " + file + " did not load");
  }
  ~FontSet() {
    FcConfigSetCurrent(machine_);
    FcConfigDestroy(machine_);
    FcConfigDestroy(config_);
  }
  FontSet(const FontSet&) = delete;
  FontSet& operator=(const FontSet&) = delete;

  // The family fontconfig itself matches for a name, as a lookup that lets it substitute would draw.
  static std::string Matched(const std::string& family) {
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    std::string chosen;
    FcChar8* name = nullptr;
    if (match && FcPatternGetString(match, FC_FAMILY, 0, &name) == FcResultMatch)
      chosen = reinterpret_cast<char*>(name);
    if (match) FcPatternDestroy(match);
    return chosen;
  }

 private:
  FcConfig* machine_;
  FcConfig* config_;
};

std::string FileName(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

// Whatever else a set offers and prefers, a design family is drawn in its own Liberation face.
TEST(FontconfigLookup, TheDesignFamiliesFindTheirLiberationFacesWhateverElseIsPreferred) {
  const struct {
    const char* set;
    const char* family;
    const char* file;
    const char* chosen;
  } cases[] = {
      {"liberation", "Times New Roman", "LiberationSerif-Regular.ttf", "Liberation Serif"},
      {"liberation", "MS Sans Serif", "LiberationSans-Regular.ttf", "Liberation Sans"},
      {"liberation-dejavu", "Times New Roman", "LiberationSerif-Regular.ttf", "Liberation Serif"},
      {"liberation-dejavu", "MS Sans Serif", "LiberationSans-Regular.ttf", "Liberation Sans"},
      {"liberation-dejavu", "Liberation Sans", "LiberationSans-Regular.ttf", "Liberation Sans"},
      {"sans-only", "ms sans serif", "LiberationSans-Regular.ttf", "Liberation Sans"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.set) + ": " + c.family);
    const FontSet set(c.set);
    const FontFace face = ResolveFontFamily(c.family);
    EXPECT_EQ(FileName(face.File), c.file) << face.File;
    EXPECT_EQ(face.Index, 0);
    EXPECT_EQ(face.Family, c.chosen);
  }
  // The set really is hostile: fontconfig left to itself would draw DejaVu for the Liberation names.
  const FontSet set("liberation-dejavu");
  EXPECT_EQ(FontSet::Matched("Liberation Sans"), "DejaVu Sans");
  EXPECT_EQ(FontSet::Matched("sans-serif"), "DejaVu Sans");
}

// A face met only by substitution is refused with an error that names the family, its face and the package.
TEST(FontconfigLookup, AFaceItWouldMeetOnlyBySubstitutionIsAnErrorNamingWhatToInstall) {
  const FontSet set("sans-only");
  ASSERT_EQ(FontSet::Matched("Liberation Serif"), "Liberation Sans") << "the set offers no substitute";
  try {
    ResolveFontFamily("Times New Roman");
    ADD_FAILURE() << "Liberation Sans taken for Times New Roman";
  } catch (const std::runtime_error& e) {
    const std::string what = e.what();
    for (const char* part : {"Times New Roman", "Liberation Serif", "fonts-liberation2"})
      EXPECT_NE(what.find(part), std::string::npos) << what;
  }
}

// Generic aliases and families the program has no face for are refused before fontconfig is asked.
TEST(FontconfigLookup, GenericAndUnknownFamiliesAreRefused) {
  const FontSet set("liberation-dejavu");
  for (const char* family : {"sans-serif", "serif", "Arial", "DejaVu Sans", "Liberation Mono", ""}) {
    SCOPED_TRACE(family);
    try {
      ResolveFontFamily(family);
      ADD_FAILURE() << "a face for \"" << family << "\"";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find("\"" + std::string(family) + "\""), std::string::npos) << e.what();
    }
  }
}

}  // namespace

}  // namespace brimto
