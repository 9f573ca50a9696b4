#pragma once

#include <cstdint>

namespace Vesk
{

// Which instance an inspector panel is drawing: a number no other instance has had in this process, so a
// panel that keeps copies of one instance's values knows when it draws another one, also one made at the
// address of a deleted one. A copy is another instance and gets a number of its own. Any thread.
class PanelIdentity
{
public:
    PanelIdentity() : id_(Next()) {}
    PanelIdentity(const PanelIdentity&) : id_(Next()) {}
    PanelIdentity& operator=(const PanelIdentity&) { return *this; }

    std::uint64_t Id() const { return id_; }

private:
    static std::uint64_t Next();

    std::uint64_t id_;
};

} // namespace Vesk
