/*
 * Holds the keyword set the lexer looks words up in, filled from the built-in list below or from
 * the text of a keyword file. FromText cuts the text into lines, drops comment lines and hands the
 * rest to AddWords, which splits on blanks and puts each word into a hashed set. FromFileOrBuiltIn
 * reads the whole file first and falls back to the built-in list when nothing usable comes of it.
 * Contains then answers by string_view, with no copy of the word.
 */
#include "SceneKeywords.h"

#include <fstream>
#include <sstream>

namespace zrv {

namespace {

// The words of the shipped templates and examples and the common ones beside them, in the
// groups of the scene language.
constexpr std::string_view kBuiltInWords =
    // objects and CSG
    "sphere box cylinder cone torus plane disc mesh mesh2 triangle smooth_triangle blob "
    "height_field text lathe prism sor superellipsoid polygon isosurface bicubic_patch "
    "object union difference intersection merge light_group inverse open sturm "
    // camera and lights
    "camera location look_at angle right up sky direction perspective orthographic "
    "fisheye aperture blur_samples focal_point light_source spotlight point_at radius "
    "falloff tightness area_light adaptive jitter shadowless parallel fade_distance "
    "fade_power looks_like "
    // textures
    "texture pigment finish normal interior material color colour rgb rgbf rgbt rgbft "
    "color_map colour_map pigment_map normal_map texture_map checker gradient marble "
    "wood granite agate bozo bumps dents ripples waves wrinkles spotted crackle leopard "
    "onion image_map bump_map turbulence octaves omega lambda frequency phase "
    "ambient diffuse specular phong phong_size roughness reflection metallic brilliance "
    "emission ior caustics fade_color media transmit filter "
    // transformations
    "translate rotate scale matrix transform "
    // global settings and the scene
    "global_settings assumed_gamma max_trace_level adc_bailout radiosity photons "
    "background sky_sphere fog fog_type fog_offset fog_alt distance rainbow "
    // files, values and functions
    "png jpeg tiff gif ttf sys threshold clock pi true false yes no on off x y z t u v "
    "abs sqrt sin cos tan pow min max int floor ceil mod vlength vnormalize vcross vdot "
    "concat str val strlen rand seed";

// Only these four count as blanks here, so a form feed or vertical tab stays inside a word.
bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Only leading blanks go, because the result serves just the "//" test.
std::string_view Trimmed(std::string_view line) {
  while (!line.empty() && IsBlank(line.front()))
    line.remove_prefix(1);
  return line;
}

}  // namespace

TSceneKeywords::TSceneKeywords() {
  AddWords(kBuiltInWords);
}

TSceneKeywords TSceneKeywords::FromText(std::string_view text) {
  // TEmpty picks the constructor that starts with no words, so a file's words are not merged into
  // the built-in ones.
  TSceneKeywords words{TEmpty{}};
  while (!text.empty()) {
    const size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    // The "//" must come first on the line: "sphere // x" adds sphere, "//" and x as words.
    if (!Trimmed(line).starts_with("//")) words.AddWords(line);
    // When no newline is left, the line is the rest of the text and all of it is consumed. For
    // example, "a b\n// c\nd" gives a, b and d.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
  return words;
}

TSceneKeywords TSceneKeywords::FromFileOrBuiltIn(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return TSceneKeywords();
  std::ostringstream text;
  text << in.rdbuf();
  TSceneKeywords words = FromText(text.str());
  if (words.Size() == 0) return TSceneKeywords();
  return words;
}

bool TSceneKeywords::Contains(std::string_view word) const {
  return words_.find(word) != words_.end();
}

void TSceneKeywords::AddWords(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && IsBlank(text[i]))
      ++i;
    const size_t start = i;
    while (i < text.size() && !IsBlank(text[i]))
      ++i;
    if (i > start) words_.emplace(text.substr(start, i - start));
  }
}

}  // namespace zrv
