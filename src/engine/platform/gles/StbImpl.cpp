// The one translation unit that compiles the stb libraries the renderer uses
// (stb_truetype is compiled with the engine's Font).
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
