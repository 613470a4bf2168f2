// ImGui's OpenGL 3 renderer backend, compiled from the copy Debian ships. GL entry points come
// from the system headers with prototypes; glvnd dispatches them to the current context.
#include <GL/glcorearb.h>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wcast-function-type"
#include "/usr/share/doc/libimgui-dev/examples/backends/imgui_impl_opengl3.cpp"
#pragma GCC diagnostic pop
