// Feeds arbitrary bytes to the menu key file reader as "SelectKeys.json". Whatever the file holds, the
// reader must not crash, hang or leak, and every menu key list must still be a list the menus can use.
#include <cstdint>
#include <cstdlib>

#include "FuzzSetup.hpp"
#include "behaviours/MenuKeys.hpp"

namespace
{

Vesk::Fuzz::FuzzSetup& TheSetup()
{
    static auto* setup = new Vesk::Fuzz::FuzzSetup("select_keys_fuzz", true);
    return *setup;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Vesk::Fuzz::FuzzSetup& setup = TheSetup();
    setup.Write("SelectKeys.json", data, size);
    Vesk::ResetMenuKeys();
    if (!Vesk::LoadSelectKeys(setup.Folder()))
        std::abort(); // the file is there: it must be opened
    setup.Deliver();
    return 0;
}
