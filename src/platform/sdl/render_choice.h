#pragma once
#include <string>
#include <string_view>

namespace tinsel {

/// The OpenGL renderer string (GL_RENDERER) a window would get here, asked in a child process
/// so this one never loads the GL stack just to ask; "" when there is no GL context to be had
/// (or the child does not answer within a few seconds).
std::string probe_gl_renderer();

/// True for GL that draws on the CPU (Mesa's llvmpipe and softpipe, the old swrast): for the
/// game's 2D drawing SDL's own software renderer is then lighter (no libLLVM, no GL buffers)
/// and at least as fast.
bool is_software_gl(std::string_view gl_renderer);

}  // namespace tinsel
