#pragma once
// The pictures of the table window's resources. Every picture the window, its board
// and its panels take from the module is decoded here, so that how often a picture is decoded
// is decided in one place; the image lists that several panels share are decoded once
// per table.

#include "framework/Graphics.h"
#include "framework/ImageList.h"

namespace penta::table {

// A picture resource (PNG or BMP) into a picture; false when missing or undecodable.
bool DecodePicture(Picture& target, const wchar_t* name);
// A picture resource (PNG or BMP) as its bitmap; false when missing or undecodable.
bool DecodeBitmap(Bitmap& target, const wchar_t* name);
// A JPEG resource as its bitmap; false when missing or undecodable.
bool DecodeJpeg(Bitmap& target, const wchar_t* name);
// A picture resource as a bitmap drawn without the colour of its bottom-left pixel;
// the bitmap is left as it was when the resource is missing or undecodable.
void DecodeKeyed(Bitmap& target, const wchar_t* name);

// The image lists of the table's buttons, owned by the window they were decoded for.
struct TTableImageLists {
    ImageList* Buttons = nullptr;  // the text buttons of the dialog and panels; null if missing
    ImageList* Close = nullptr;    // their close buttons; null if missing
    ImageList* Chat = nullptr;     // the chat's emotion, action and shout buttons
    ImageList* Say = nullptr;      // the chat's say button
    ImageList* Emotions = nullptr; // the chat's emotion pictures
};

// Decodes the image lists once, as lists owned by owner.
TTableImageLists DecodeImageLists(Component& owner);

} // namespace penta::table
