#pragma once

// The skeleton reader: skeleton data from the 3.8 JSON format, with region and mesh attachments made by
// an attachment loader (normally over an atlas).
//
// Read: the skeleton block (version, bounds), bones, slots (with blend modes), skins (3.8 array form)
// with region and mesh attachments (weighted and unweighted), event definitions, and animations with
// bone rotate/translate/scale/shear, slot attachment/color/twoColor, draw order and event timelines,
// each key linear, stepped or bezier. Read and left out: constraints (ik, transform, path) and their
// timelines (path-constraint timelines keyed "path", as exports write them, or "paths"), deform
// timelines, and the other attachment kinds (linkedmesh, boundingbox, path, point, clipping); their keys
// still count towards an animation's duration, and a read reports what it left out (see leftOut).
//
// A read fails (nullptr, with `error` set) for: data that is not JSON or not an object; a version other
// than major.minor 3.8 (or missing), and exactly "3.8.75"; skins in the 3.7 object form; a member of the
// wrong type or a number outside the float range; a name that refers to nothing ("Parent bone not
// found: ", "Slot bone not found: ", "Slot not found: ", "Bone not found: ", "Skin bone not found: ",
// "Event not found: " + the name); a region the loader cannot find ("Region not found: " + path); an
// unknown attachment type, transform mode, blend mode, curve or timeline ("Invalid timeline type for a
// bone: ", "... for a slot: " + the name); mesh arrays that do not fit together (uv and vertex counts,
// triangle indices outside the vertices, weights naming missing bones); draw-order offsets that collide
// or leave the slot range; keys out of time order.

namespace Vesk
{

struct spAtlas;
struct spAttachmentLoader;
struct spSkeletonData;

// scale multiplies every length read (bone lengths and positions, translate keys, attachment positions
// and sizes, mesh vertices); 1 at creation. error is the text of the last failure, nullptr after a
// success. leftOut lists what the last successful read found and left out, each kind with its count in
// this order: "1 IK constraint, 2 transform constraints, 1 path constraint, 3 deform timelines (one per
// attachment per animation), 1 linked mesh, 1 clipping attachment, 1 path attachment, 1 bounding-box
// attachment" (only the kinds found; point attachments are not listed, nothing draws or poses by them);
// nullptr when it left out none of these, and after a failure. Both texts are owned by the reader and
// valid until its next read or its disposal.
struct spSkeletonJson
{
    float scale = 1;
    spAttachmentLoader* attachmentLoader = nullptr;
    const char* error = nullptr;
    const char* leftOut = nullptr;

    // Runtime-internal: whether disposing the reader disposes the loader.
    int ownsLoader = 0;
};

// A reader with its own atlas attachment loader over the atlas (the reader owns the loader, not the
// atlas). Owned by the caller.
spSkeletonJson* spSkeletonJson_create(spAtlas* atlas);

// A reader over the caller's loader, which it does not own: the loader must outlive the reader, and
// the caller disposes it (after the reader). Owned by the caller.
spSkeletonJson* spSkeletonJson_createWithLoader(spAttachmentLoader* attachmentLoader);

// Disposes the reader (and the loader when it owns it). Skeleton data it read stays valid. Null does
// nothing.
void spSkeletonJson_dispose(spSkeletonJson* self);

// Reads skeleton data from a terminated JSON text. The caller owns the result; nullptr on failure.
spSkeletonData* spSkeletonJson_readSkeletonData(spSkeletonJson* self, const char* json);

// Reads the file through _spUtil_readFile, then as above. An unreadable or empty file fails with
// "Unable to read skeleton file: " + path.
spSkeletonData* spSkeletonJson_readSkeletonDataFile(spSkeletonJson* self, const char* path);

} // namespace Vesk
