/*
 * Holds one process-wide camera pointer, null until SetCameraView installs a camera and never
 * deleted here.
 */
#include "core/CameraView.hpp"

namespace Vesk
{
namespace
{

CameraView*& InstalledView()
{
    static CameraView* view = nullptr;
    return view;
}

} // namespace

CameraView* GetCameraView() { return InstalledView(); }

void SetCameraView(CameraView* view) { InstalledView() = view; }

} // namespace Vesk
