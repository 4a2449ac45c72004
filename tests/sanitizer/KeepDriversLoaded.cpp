// Sanitizer builds only: the GL and X client libraries stay loaded until the
// process ends.
//
// Mesa's loader (libglapi, libEGL_mesa, the swrast DRI driver) keeps about
// 14 KB in its globals for the life of the process. SDL unloads it at exit,
// before LeakSanitizer looks, so that memory turns unreachable and is
// reported as leaked from frames that can no longer be named. Kept loaded,
// the memory stays reachable, and anything these libraries really leak is
// reported under their names, which lsan.supp suppresses. Our own code is
// never dlopened, so its leaks stay fatal.

#include <dlfcn.h>
#include <link.h>

#include <cstring>
#include <initializer_list>

namespace {

bool IsGraphicsDriver(const char* file) {
  if (!file) return false;
  for (const char* part : {"/dri/", "libglapi", "libEGL", "libGLX", "libGL.", "libGLES", "libgbm", "libLLVM",
                           "libgallium", "libdrm", "libX11", "libxcb", "libvulkan"})
    if (std::strstr(file, part)) return true;
  return false;
}

}  // namespace

extern "C" int dlclose(void* handle) {
  using Close = int (*)(void*);
  static const Close realClose = reinterpret_cast<Close>(dlsym(RTLD_NEXT, "dlclose"));
  link_map* map = nullptr;
  if (dlinfo(handle, RTLD_DI_LINKMAP, &map) == 0 && map && IsGraphicsDriver(map->l_name)) return 0;
  return realClose ? realClose(handle) : 0;
}
