/*
 * Takes the command line from raw arguments to a mesh file and a one-line summary.
 * ParseTerrainOptions fills the options from left to right and then checks those that depend on
 * each other; RunTerrainCommand loads the height map if one is named, generates the mesh, writes
 * it and reports. Bad options come back as text in the result, while standard exceptions from the
 * generator are caught and become an exit code. The output file is opened only after generation
 * has succeeded, so a failed run leaves an earlier file untouched.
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

// The whole text has to be a number: "10m" fails because parsing stops before the end, and empty
// text fails too, which ParseSize relies on. from_chars accepts "inf" and "nan", hence the
// isfinite test.
std::optional<float> ParseFloat(std::string_view text) {
  float value = 0.0f;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec != std::errc() || result.ptr != text.data() + text.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

// "64" is a square; "64x32" gives x and z apart.
std::optional<Vector2> ParseSize(std::string_view text) {
  // Split at the first 'x'. "64x" leaves z empty and "1x2x3" leaves "2x3", and ParseFloat refuses
  // both. "0x10" means 0 by 10, not a hexadecimal number, and falls to the check that sizes are
  // above 0.
  const std::size_t cross = text.find('x');
  if (cross == std::string_view::npos) {
    const auto side = ParseFloat(text);
    return side ? std::optional<Vector2>(Vector2(*side, *side)) : std::nullopt;
  }
  const auto x = ParseFloat(text.substr(0, cross));
  const auto z = ParseFloat(text.substr(cross + 1));
  return x && z ? std::optional<Vector2>(Vector2(*x, *z)) : std::nullopt;
}

std::optional<EMeshFormat> FormatOf(std::string_view path) {
  // The last dot counts, so "a.obj.gltf" is glTF. In "./out" the text after the dot is "/out",
  // which matches no format.
  const std::size_t dot = path.rfind('.');
  if (dot == std::string_view::npos) return std::nullopt;
  std::string extension(path.substr(dot + 1));
  // The lambda takes unsigned char because tolower is undefined for negative values, which a plain
  // char can hold.
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (extension == "obj") return EMeshFormat::OBJ;
  if (extension == "gltf") return EMeshFormat::GLTF;
  return std::nullopt;
}

// The empty optional marks the failure; callers test m_Options, not the text.
TerrainOptionsResult Fail(std::string error) { return {std::nullopt, std::move(error)}; }

// Checks that need every option read first.
std::string ValidateTogether(const TerrainOptions& options) {
  // m_Size.y is the extent along z. The negated comparisons would turn away NaN as well.
  if (!(options.m_Size.x > 0.0f) || !(options.m_Size.y > 0.0f)) return "--size must be above 0";
  if (!(options.m_VertexDistance > 0.0f)) return "--vertex-distance must be above 0";
  // Rounds up as the generator does, but compares as floats, since a huge quotient would not fit
  // an int. A size of 64 at spacing 0.0625 gives 1024 cells and passes; at 0.05 it gives about
  // 1280 and is refused.
  const float cellsX = std::ceil(options.m_Size.x / options.m_VertexDistance);
  const float cellsZ = std::ceil(options.m_Size.y / options.m_VertexDistance);
  if (cellsX > static_cast<float>(c_MaxCellsPerSide) || cellsZ > static_cast<float>(c_MaxCellsPerSide)) {
    return "the grid would have more than " + std::to_string(c_MaxCellsPerSide) +
           " cells along a side; raise --vertex-distance or lower --size";
  }
  return {};
}

void WriteMesh(const Mesh& mesh, EMeshFormat format, std::ostream& out) {
  if (format == EMeshFormat::GLTF) {
    WriteGltf(mesh, out);
  } else {
    WriteObj(mesh, out);
  }
}

struct Generated {
  Mesh m_Mesh;
  TerrainStatistics m_Statistics;
};

}  // namespace

// The defaults quoted here are typed by hand and have to be kept in step with TerrainOptions.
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

// The first error ends the parse, and a repeated option overwrites the earlier value.
// "--size=64x32" and "--size 64x32" mean the same.
TerrainOptionsResult ParseTerrainOptions(std::span<const std::string_view> args) {
  TerrainOptions options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string_view name = args[i];
    std::optional<std::string_view> inlineValue;
    // Cuts at the first '=', so the value may hold more of them, as a file name can.
    if (const std::size_t equals = name.find('='); name.starts_with("--") && equals != std::string_view::npos) {
      inlineValue = name.substr(equals + 1);
      name = name.substr(0, equals);
    }
    // Parsing goes on after the help flag, so a later unknown option is still reported as an
    // error.
    if (name == "--help" || name == "-h") {
      options.m_ShowHelp = true;
      continue;
    }
    // Taking the value from the next argument advances i, so this may run only once per option. A
    // single dash is let through so that "--seed -5" works, and a value given after '=' may even
    // start with two.
    const auto takeValue = [&]() -> std::optional<std::string_view> {
      if (inlineValue) return inlineValue;
      // "--seed --output x" lacks a seed rather than seeding with "--output".
      if (i + 1 < args.size() && !args[i + 1].starts_with("--")) return args[++i];
      return std::nullopt;
    };
    // Pointing at the target field lets all the plain numeric options share one parse and one
    // error message.
    float* number = nullptr;
    if (name == "--vertex-distance") number = &options.m_VertexDistance;
    if (name == "--noise-scale") number = &options.m_NoiseScale;
    if (name == "--height") number = &options.m_Height;
    if (name == "--seed") number = &options.m_Seed;
    if (name == "--min-height") number = &options.m_MinHeight;
    const bool known = number != nullptr || name == "--size" || name == "--height-map" || name == "--output";
    // Tested before a value is taken, so a misspelt option is called unknown rather than lacking a
    // value.
    if (!known) return Fail("unknown option '" + std::string(name) + "'");
    const auto value = takeValue();
    // The empty case comes from input such as "--output=".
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
      // Settled during parsing, so a wrong extension is reported before any time goes into
      // generating.
      const auto format = FormatOf(*value);
      if (!format) return Fail("--output: '" + std::string(*value) + "' must end in .obj or .gltf");
      options.m_OutputPath = std::string(*value);
      options.m_Format = *format;
    }
  }
  // Help skips the joint checks: "--help --size 0" still shows the text.
  if (options.m_ShowHelp) return {options, {}};
  if (std::string error = ValidateTogether(options); !error.empty()) return Fail(std::move(error));
  return {options, {}};
}

int RunTerrainCommand(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
  const TerrainOptionsResult parsed = ParseTerrainOptions(args);
  if (!parsed.m_Options) {
    err << c_Program << ": " << parsed.m_Error << " (see --help)\n";
    return 2;
  }
  const TerrainOptions& options = *parsed.m_Options;
  if (options.m_ShowHelp) {
    out << TerrainUsage();
    return 0;
  }

  std::optional<Texture2D> heightMap;
  if (!options.m_HeightMapPath.empty()) {
    TextureLoadResult loaded = Texture2D::LoadPng(options.m_HeightMapPath);
    if (!loaded.m_Texture) {
      err << c_Program << ": " << loaded.m_Error << '\n';
      return 2;
    }
    heightMap = std::move(loaded.m_Texture);
  }

  Generated generated;
  // The time covers generation alone, neither loading the picture nor writing the file.
  // steady_clock is not moved by changes to the system time.
  const auto started = std::chrono::steady_clock::now();
  try {
    std::vector<Vector3> firstRegion;
    // The argument list picks the overload; with a height map the noise scale and the seed play no
    // part.
    generated.m_Mesh =
        heightMap ? TerrainGenerator::Generate(options.m_Size, options.m_VertexDistance, options.m_MinHeight,
                                               options.m_Height, *heightMap, firstRegion, &generated.m_Statistics)
                  : TerrainGenerator::Generate(options.m_Size, options.m_VertexDistance, options.m_MinHeight,
                                               options.m_Height, options.m_NoiseScale, options.m_Seed, firstRegion,
                                               &generated.m_Statistics);
  } catch (const std::exception& error) {
    err << c_Program << ": generation failed: " << error.what() << '\n';
    return 1;
  }
  const double milliseconds =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();

  // Binary mode keeps '\n' as a single byte on Windows too.
  std::ofstream file(options.m_OutputPath, std::ios::binary);
  if (file) WriteMesh(generated.m_Mesh, options.m_Format, file);
  // Closing flushes what is still buffered, so a full disk may show only here. The stream is
  // tested afterwards to catch that along with a failed open or write.
  file.close();
  if (!file) {
    err << c_Program << ": cannot write '" << options.m_OutputPath << "'\n";
    return 1;
  }

  const Mesh& mesh = generated.m_Mesh;
  const TerrainStatistics& statistics = generated.m_Statistics;
  // Formatted in a stream of its own, so that fixed notation and one decimal do not stick to the
  // caller's stream.
  std::ostringstream summary;
  summary.setf(std::ios::fixed);
  summary.precision(1);
  summary << c_Program << ": " << options.m_OutputPath << ": " << mesh.m_Vertices.size() << " vertices, "
          << mesh.TriangleCount() << " triangles, " << statistics.m_Regions << " regions ("
          << statistics.m_DroppedRegions << " below min height), " << statistics.m_Rings << " rings, "
          << statistics.m_Holes << " holes, " << milliseconds << " ms\n";
  out << summary.str();
  return 0;
}

}  // namespace tools
