#pragma once
// Counts the live GDI and USER objects of the calling process by probing handle values,
// because GetGuiResources reports 0 under Wine. Under Wine a handle whose high word is 0
// names the live object in that table slot, whatever its generation.

namespace penta::e2e {

struct HandleCounts {
    int Gdi = 0;     // bitmaps, DCs, brushes, pens, fonts, regions, palettes
    int Windows = 0; // windows of this process, top-level and child
    int Menus = 0;
    int Icons = 0;   // icons and cursors
};

HandleCounts CountHandles();

} // namespace penta::e2e
