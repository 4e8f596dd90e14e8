/*
 * Loads the table's picture resources into pictures and bitmaps, and cuts the shared button strips
 * into image lists owned by the given component.
 */
#include "window/TablePictures.h"

namespace penta::table {

namespace {

// A strip cut into frames; null when the strip is missing or does not cut.
ImageList* FramesOrNull(Component& owner, const wchar_t* name, int width, int height) {
    Picture picture;
    auto* list = new ImageList(&owner);
    // Returning null lets builders test the list before use, as BuildConfirmDialog and
    // DressSmallPanel do.
    if (!picture.loadFromResource(name) || !list->setFrames(picture, width, height)) return nullptr;
    return list;
}

// A strip cut into frames; an empty list when the strip is missing.
ImageList* Frames(Component& owner, const wchar_t* name, int width, int height) {
    Picture picture;
    auto* list = new ImageList(&owner);
    // A missing strip still yields a list, so the chat's lists are never null.
    if (picture.loadFromResource(name)) list->setFrames(picture, width, height);
    return list;
}

} // namespace

bool DecodePicture(Picture& target, const wchar_t* name) { return target.loadFromResource(name); }

bool DecodeBitmap(Bitmap& target, const wchar_t* name) {
    Picture picture;
    if (!picture.loadFromResource(name) || !picture.graphic()) return false;
    target.assign(*picture.graphic());
    return true;
}

bool DecodeJpeg(Bitmap& target, const wchar_t* name) { return loadJpegResource(target, name); }

void DecodeKeyed(Bitmap& target, const wchar_t* name) {
    Picture picture;
    if (!picture.loadFromResource(name) || !picture.graphic()) return;
    target.assign(*picture.graphic());
    target.setTransparent(true);
    // The bottom-left pixel's colour becomes the key, and that colour drops out everywhere in the
    // bitmap.
    target.setTransparentColor(target.pixelColor(0, target.height() - 1));
}

TTableImageLists DecodeImageLists(Component& owner) {
    TTableImageLists lists;
    // Buttons and Close may be null; Chat, Say and Emotions always point to a list.
    lists.Buttons = FramesOrNull(owner, L"VIVUVADED_IMAGELISTBUTTONS", 21, 21);
    lists.Close = FramesOrNull(owner, L"VIVUVADED_IMAGELISTCLOSE", 21, 20);
    lists.Chat = Frames(owner, L"VIVUVADED_IMAGELISTCHAT", 18, 19);
    lists.Say = Frames(owner, L"VIVUVADED_IMAGELISTSAY", 37, 21);
    lists.Emotions = Frames(owner, L"VIVUVADED_IMAGELISTEMOTION", 24, 24);
    return lists;
}

} // namespace penta::table
