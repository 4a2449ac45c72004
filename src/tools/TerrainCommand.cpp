/*
 * Runs terrain generation from command-line arguments, from parsing to the written file and a
 * one-line summary. ParseTerrainOptions turns the arguments into options or an error text,
 * checking each value as it is read and the combination at the end. RunTerrainCommand then loads
 * the height map if one is named, generates the mesh, writes it in the format chosen by the
 * output's extension and reports the statistics. Each stage returns early on failure, so the
 * output file is not opened until a mesh exists. Results go to _Out and errors to _Err.
 */
#include "tools/TerrainCommand.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cmath>
#include <exception>
#include <fstream>
#include <sstream>
#include <vector>

#include "tools/MeshExport.h"
#include "tools/TerrainGenerator.h"
#include "tools/Texture2D.h"

namespace tools {

namespace {

constexpr std::string_view c_Program = "straddle-terrain";

// Accepts only text that is a number to its last character, so "1.5m" fails, as do an empty text
// and a leading '+' or space. from_chars also reads "inf" and "nan", which isfinite then refuses.
std::optional<float> ParseFloat(std::string_view _Text) {
  float value = 0.0f;
  const auto result = std::from_chars(_Text.data(), _Text.data() + _Text.size(), value);
  if (result.ec != std::errc() || result.ptr != _Text.data() + _Text.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

// "64" is a square; "64x32" gives x and z apart.
std::optional<Vector2> ParseSize(std::string_view _Text) {
  // Splits at the first 'x'. "64x" leaves an empty second part and "1x2x3" leaves "2x3";
  // ParseFloat rejects both.
  const std::size_t cross = _Text.find('x');
  if (cross == std::string_view::npos) {
    const auto side = ParseFloat(_Text);
    return side ? std::optional<Vector2>(Vector2(*side, *side)) : std::nullopt;
  }
  const auto x = ParseFloat(_Text.substr(0, cross));
  const auto z = ParseFloat(_Text.substr(cross + 1));
  return x && z ? std::optional<Vector2>(Vector2(*x, *z)) : std::nullopt;
}

// Goes by the text after the last dot, in any letter case: "hills.v2.OBJ" is OBJ. A dot in a
// folder name alone does not help, since "out.d/hills" gives "d/hills".
std::optional<EMeshFormat> FormatOf(std::string_view _Path) {
  const std::size_t dot = _Path.rfind('.');
  if (dot == std::string_view::npos) return std::nullopt;
  std::string extension(_Path.substr(dot + 1));
  // The lambda takes unsigned char because std::tolower is undefined for negative values, which a
  // plain char can have.
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char _C) { return static_cast<char>(std::tolower(_C)); });
  if (extension == "obj") return EMeshFormat::OBJ;
  if (extension == "gltf") return EMeshFormat::GLTF;
  return std::nullopt;
}

// Empty options mark the failure; callers test them before using the error text.
TerrainOptionsResult Fail(std::string _Error) { return {std::nullopt, std::move(_Error)}; }

// Checks that need every option read first.
std::string ValidateTogether(const TerrainOptions& _Options) {
  // Written as a negated comparison so that NaN would be refused too. m_Size.y is the extent along
  // z.
  if (!(_Options.m_Size.x > 0.0f) || !(_Options.m_Size.y > 0.0f)) return "--size must be above 0";
  if (!(_Options.m_VertexDistance > 0.0f)) return "--vertex-distance must be above 0";
  // Rounds up, so a size of 10 at distance 3 makes 4 cells. The limit is compared in float because
  // a tiny distance can push the quotient beyond int or to infinity, which still compares as too
  // large.
  const float cellsX = std::ceil(_Options.m_Size.x / _Options.m_VertexDistance);
  const float cellsZ = std::ceil(_Options.m_Size.y / _Options.m_VertexDistance);
  if (cellsX > static_cast<float>(c_MaxCellsPerSide) || cellsZ > static_cast<float>(c_MaxCellsPerSide)) {
    return "the grid would have more than " + std::to_string(c_MaxCellsPerSide) +
           " cells along a side; raise --vertex-distance or lower --size";
  }
  return {};
}

void WriteMesh(const Mesh& _Mesh, EMeshFormat _Format, std::ostream& _Out) {
  if (_Format == EMeshFormat::GLTF) {
    WriteGltf(_Mesh, _Out);
  } else {
    WriteObj(_Mesh, _Out);
  }
}

// Declared ahead of the try block that fills it, so that writing and the summary can use it
// afterwards.
struct Generated {
  Mesh m_Mesh;
  TerrainStatistics m_Statistics;
};

}  // namespace

// The defaults are typed into this text, not read from TerrainOptions, so a default changed there
// has to be changed here as well.
std::string TerrainUsage() {
  return "Usage: straddle-terrain [options]\n"
         "Generates a terrain mesh: a grid raised by Perlin noise or by a grey height map,\n"
         "with connected triangles of one slope merged into flat regions.\n"
         "\n"
         "  --size X[xZ]           extent along x and z, centred on the origin (default 64)\n"
         "  --vertex-distance D    grid spacing (default 1)\n"
         "  --noise-scale F        noise frequency per unit of distance (default 0.05)\n"
         "  --height H             height of the noise's top or of a white pixel (default 10)\n"
         "  --seed S               offset into the noise (default 0)\n"
         "  --min-height M         regions whose highest point is below M get no triangles\n"
         "                         (default: keep every region)\n"
         "  --height-map FILE.png  raise the grid by this picture instead of noise\n"
         "  --output FILE          .obj (Wavefront) or .gltf (glTF 2.0) (default terrain.obj)\n"
         "  --help                 show this text\n";
}

// Starts from the defaults in TerrainOptions and overwrites them argument by argument, so the last
// of a repeated option wins. The first error ends the parse.
TerrainOptionsResult ParseTerrainOptions(std::span<const std::string_view> _Args) {
  TerrainOptions options;
  for (std::size_t i = 0; i < _Args.size(); ++i) {
    std::string_view name = _Args[i];
    std::optional<std::string_view> inlineValue;
    // Splits at the first '=', so a value may contain more of them: "--output=a=b.obj" gives the
    // path "a=b.obj".
    if (const std::size_t equals = name.find('='); name.starts_with("--") && equals != std::string_view::npos) {
      inlineValue = name.substr(equals + 1);
      name = name.substr(0, equals);
    }
    // Goes on instead of returning, so a mistake later in the line is still reported even when
    // help was asked for.
    if (name == "--help" || name == "-h") {
      options.m_ShowHelp = true;
      continue;
    }
    // Taking the next argument advances i, which keeps the loop from reading the value as an
    // option. Only a leading "--" is refused, so negative numbers pass, as in "--min-height -5".
    const auto takeValue = [&]() -> std::optional<std::string_view> {
      if (inlineValue) return inlineValue;
      // "--seed --output x" lacks a seed rather than seeding with "--output".
      if (i + 1 < _Args.size() && !_Args[i + 1].starts_with("--")) return _Args[++i];
      return std::nullopt;
    };
    // Points at the field a numeric option fills, so the five of them share one parsing path; null
    // means the value is not a plain number.
    float* number = nullptr;
    if (name == "--vertex-distance") number = &options.m_VertexDistance;
    if (name == "--noise-scale") number = &options.m_NoiseScale;
    if (name == "--height") number = &options.m_Height;
    if (name == "--seed") number = &options.m_Seed;
    if (name == "--min-height") number = &options.m_MinHeight;
    // Tested before a value is taken, so a misspelled option is reported as unknown and not as
    // lacking a value.
    const bool known = number != nullptr || name == "--size" || name == "--height-map" || name == "--output";
    if (!known) return Fail("unknown option '" + std::string(name) + "'");
    const auto value = takeValue();
    // An inline value may be empty, as in "--seed=", and counts as missing.
    if (!value || value->empty()) return Fail(std::string(name) + " needs a value");

    if (number != nullptr) {
      const auto parsed = ParseFloat(*value);
      if (!parsed) return Fail(std::string(name) + ": '" + std::string(*value) + "' is not a finite number");
      *number = *parsed;
    } else if (name == "--size") {
      const auto size = ParseSize(*value);
      if (!size) return Fail("--size: '" + std::string(*value) + "' is not a size such as 64 or 64x32");
      options.m_Size = *size;
    } else if (name == "--height-map") {
      options.m_HeightMapPath = std::string(*value);
    } else {
      // Path and format are stored together, and only after the extension is recognized, so they
      // cannot disagree.
      const auto format = FormatOf(*value);
      if (!format) return Fail("--output: '" + std::string(*value) + "' must end in .obj or .gltf");
      options.m_OutputPath = std::string(*value);
      options.m_Format = *format;
    }
  }
  // Comes before the joint checks, so "--size 0 --help" still shows the help.
  if (options.m_ShowHelp) return {options, {}};
  // Size and vertex distance may come in either order, so they can be compared only after the
  // loop.
  if (std::string error = ValidateTogether(options); !error.empty()) return Fail(std::move(error));
  return {options, {}};
}

// Returns 0 on success or help, 2 when the arguments or the height map are unusable, and 1 when
// generating or writing fails.
int RunTerrainCommand(std::span<const std::string_view> _Args, std::ostream& _Out, std::ostream& _Err) {
  const TerrainOptionsResult parsed = ParseTerrainOptions(_Args);
  if (!parsed.m_Options) {
    _Err << c_Program << ": " << parsed.m_Error << " (see --help)\n";
    return 2;
  }
  const TerrainOptions& options = *parsed.m_Options;
  if (options.m_ShowHelp) {
    _Out << TerrainUsage();
    return 0;
  }

  std::optional<Texture2D> heightMap;
  // An empty path means noise. The picture is loaded before the clock starts, so its decoding is
  // not part of the reported time.
  if (!options.m_HeightMapPath.empty()) {
    TextureLoadResult loaded = Texture2D::LoadPng(options.m_HeightMapPath);
    if (!loaded.m_Texture) {
      _Err << c_Program << ": " << loaded.m_Error << '\n';
      return 2;
    }
    heightMap = std::move(loaded.m_Texture);
  }

  Generated generated;
  const auto started = std::chrono::steady_clock::now();
  try {
    std::vector<Vector3> firstRegion;
    // The two overloads differ in where heights come from: the picture, or noise with its scale
    // and seed. Both fill the statistics through the last pointer.
    generated.m_Mesh =
        heightMap ? TerrainGenerator::Generate(options.m_Size, options.m_VertexDistance, options.m_MinHeight,
                                               options.m_Height, *heightMap, firstRegion, &generated.m_Statistics)
                  : TerrainGenerator::Generate(options.m_Size, options.m_VertexDistance, options.m_MinHeight,
                                               options.m_Height, options.m_NoiseScale, options.m_Seed, firstRegion,
                                               &generated.m_Statistics);
  } catch (const std::exception& _Error) {
    _Err << c_Program << ": generation failed: " << _Error.what() << '\n';
    return 1;
  }
  // Taken before the file is opened, so the time covers generation alone.
  const double milliseconds =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();

  // Opening truncates an existing file, so a failed generation, which returned above, leaves the
  // earlier output intact. Binary mode keeps '\n' as one byte on Windows.
  std::ofstream file(options.m_OutputPath, std::ios::binary);
  if (file) WriteMesh(generated.m_Mesh, options.m_Format, file);
  // Closing flushes what is still buffered, so a full disk may show up only now. The test
  // therefore follows the close; it also catches a file that could not be opened.
  file.close();
  if (!file) {
    _Err << c_Program << ": cannot write '" << options.m_OutputPath << "'\n";
    return 1;
  }

  const Mesh& mesh = generated.m_Mesh;
  const TerrainStatistics& statistics = generated.m_Statistics;
  // Formatted in a stream of its own, so fixed notation and precision do not stick to the caller's
  // _Out. They affect only the time: 12.34 prints as 12.3, while the counts are integers.
  std::ostringstream summary;
  summary.setf(std::ios::fixed);
  summary.precision(1);
  summary << c_Program << ": " << options.m_OutputPath << ": " << mesh.m_Vertices.size() << " vertices, "
          << mesh.TriangleCount() << " triangles, " << statistics.m_Regions << " regions ("
          << statistics.m_DroppedRegions << " below min height), " << statistics.m_Rings << " rings, "
          << statistics.m_Holes << " holes, " << milliseconds << " ms\n";
  _Out << summary.str();
  return 0;
}

}  // namespace tools
