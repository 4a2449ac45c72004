#pragma once
// TerrainCommand: the straddle-terrain command line.
//
//   TerrainOptions                      what to generate and where to write it
//   ParseTerrainOptions(args)           options or a one-line error
//   RunTerrainCommand(args, out, err)   generate, write, print a summary; exit code
//   TerrainUsage()                      the --help text
//
// Exit codes: 0 done, 2 bad options or unreadable height map, 1 the output
// could not be written or the generation failed.

#include <limits>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

#include "tools/Types.h"

namespace tools {

enum class EMeshFormat { OBJ, GLTF };

struct TerrainOptions {
  Vector2 m_Size{64.0f, 64.0f};
  float m_VertexDistance = 1.0f;
  float m_NoiseScale = 0.05f;
  float m_Height = 10.0f;
  float m_Seed = 0.0f;
  float m_MinHeight = std::numeric_limits<float>::lowest();  // keeps every region
  std::string m_HeightMapPath;                               // empty: noise terrain
  std::string m_OutputPath = "terrain.obj";
  EMeshFormat m_Format = EMeshFormat::OBJ;
  bool m_ShowHelp = false;
};

struct TerrainOptionsResult {
  std::optional<TerrainOptions> m_Options;
  std::string m_Error;  // empty when m_Options holds the options
};

// A grid side longer than this many cells would need gigabytes.
inline constexpr int c_MaxCellsPerSide = 1024;

TerrainOptionsResult ParseTerrainOptions(std::span<const std::string_view> args);
int RunTerrainCommand(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);
std::string TerrainUsage();

}  // namespace tools
