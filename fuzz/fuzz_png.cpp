// The terrain tool's PNG reader: the input is the file.

#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "tools/Texture2D.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto file = fuzz_support::ScratchDir() / "height.png";
  fuzz_support::WriteFile(file, fuzz_support::AsText(data, size));
  tools::TextureLoadResult result = tools::Texture2D::LoadPng(file.string());
  if (result.m_Texture) (void)result.m_Texture->GetPixel(result.m_Texture->Width() / 2, 0);
  return 0;
}
