#pragma once

// The skeletal runtime's allocator and the host hooks it calls back. The runtime never touches files
// beyond these hooks and never touches GL at all: the host (the engine's extension layer) installs its
// own functions by assigning the three hook pointers before the first atlas or skeleton is read. Until
// then the defaults below are in force, which read files with std::ifstream and make no textures, so the
// runtime works headless (tests, tools, fuzzing) with nothing installed.
//
// Threads: the hooks are plain process-wide pointers, set and used on the main thread only.

#include <cstddef>

namespace Vesk
{

struct spAtlasPage;

// The runtime's allocator. Every buffer a hook hands to the runtime (the file buffer of _spUtil_readFile)
// comes from _spMalloc, and the runtime releases it with _spFree. _spMalloc(0) still gives a pointer
// that _spFree accepts; _spFree(nullptr) does nothing.
void* _spMalloc(std::size_t size);
void _spFree(void* pointer);

// Reads a whole file. Returns a buffer from _spMalloc holding exactly the file's bytes (not terminated)
// and writes its size to *length, or returns nullptr (length unspecified) when the file cannot be read.
// The runtime owns and frees the buffer.
using spReadFileHook = char* (*)(const char* path, int* length);

// Gives an atlas page its texture. Called once per page while the atlas is created, after the page's
// "size:" values are in self->width and self->height and before region UVs are computed. The hook may
// store its texture in self->rendererObject and may set self->width and self->height to the texture's
// real size; sizes that are not positive (a texture that failed) are ignored and the "size:" values
// stay, so the UVs stay finite. The path is the atlas folder joined with the page's file name.
using spCreateTextureHook = void (*)(spAtlasPage* self, const char* path);

// Releases what _spAtlasPage_createTexture put in self->rendererObject. Called once per page by
// spAtlas_dispose (also when a half-read atlas is thrown away).
using spDisposeTextureHook = void (*)(spAtlasPage* self);

// The installed hooks; none may be null. Assign the defaults below to undo an installation (tests do).
extern spReadFileHook _spUtil_readFile;
extern spCreateTextureHook _spAtlasPage_createTexture;
extern spDisposeTextureHook _spAtlasPage_disposeTexture;

// The defaults: the whole file through std::ifstream (binary); no texture at all (the page keeps its
// "size:" values); nothing to release.
char* spReadFileDefault(const char* path, int* length);
void spCreateTextureDefault(spAtlasPage* self, const char* path);
void spDisposeTextureDefault(spAtlasPage* self);

} // namespace Vesk
