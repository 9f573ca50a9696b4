#pragma once

// The engine's side of the skeletal runtime's host hooks: files are read whole, and every atlas page
// gets a render Texture of its own image. InstallSpineHostHooks puts these three functions into the
// runtime's hook pointers (platform/spine/HostHooks.hpp); the atlas and skeleton caches install them
// before every load, so the runtime's own defaults stay in force for code that reads skeletons
// without the engine (tools, the runtime's tests, fuzzing). Main thread only.

namespace Vesk
{

struct spAtlasPage;

namespace SpineHost
{

// The whole file, opened in binary mode, in a buffer from _spMalloc of exactly its size (not
// terminated; the runtime frees it), its size in *length. Null for a file that cannot be opened or read.
char* _spUtil_readFile(const char* path, int* length);

// A new Texture (render/Texture) of the image at path, decoded without vertical flip (v runs down the
// image, as atlas UVs do), becomes the page's renderer object, and the page takes its width and height;
// a missing image gets the replacement texture's size. Page textures are the page's own, not shared
// with ManagerTexture. Without a current GL context (headless programs) the page gets no texture and
// keeps the atlas's "size:" values.
void _spAtlasPage_createTexture(spAtlasPage* self, const char* path);

// Deletes the page's Texture, if it has one.
void _spAtlasPage_disposeTexture(spAtlasPage* self);

} // namespace SpineHost

// Assigns the three functions above to the runtime's hooks. Cheap; safe to call repeatedly.
void InstallSpineHostHooks();

} // namespace Vesk
