/*
 * Wraps the system rich-edit control. A lazily loaded library record picks RICHED20.DLL, or else
 * RICHED32.DLL, and a version (1, 2 or 3); that version chooses the window class and the paragraph
 * break, and gates the newer messages. TTextAttributes2 and TParaAttributes2 read and write
 * character and paragraph formats through the control, converting GBK strings and twips.
 * TRichEditStrings gives a line-list view over the text. TCustomRichExplore streams its content
 * out on WM_DESTROY and back in handleCreated, so it survives window recreation. It inserts
 * bitmaps as static OLE objects built from TBitmapDataObject, keeps named references to them, and
 * drops references whose objects have left the text.
 */
#include "controls/RichEdit2.h"

#include <algorithm>
#include <cstring>

#include "framework/Canvas.h"
#include "framework/GbkText.h"
#include "framework/Module.h"

using namespace penta;

namespace {

// The rich-edit library of the process, loaded on first use and freed with the module.
struct RichEditLibrary {
    HMODULE module = nullptr;
    int version = 0;
    UINT formats[4]{};

    RichEditLibrary() {
        module = LoadLibraryW(L"RICHED20.DLL");
        if (module) {
            OSVERSIONINFOW info{};
            info.dwOSVersionInfoSize = sizeof info;
            // RICHED20 counts as version 2, or 3 on an NT platform of major version 5 or later;
            // RICHED32 alone gives 1, and no library leaves 0.
            version = 2;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
            if (GetVersionExW(&info) && info.dwPlatformId == VER_PLATFORM_WIN32_NT && info.dwMajorVersion >= 5)
                version = 3;
#pragma GCC diagnostic pop
        } else if ((module = LoadLibraryW(L"RICHED32.DLL"))) {
            version = 1;
        }
        const wchar_t* names[4] = {L"Embedded Object", L"Link Source", L"Rich Text Format",
                                   L"Rich Text Format Without Objects"};
        for (int i = 0; i < 4; ++i) formats[i] = RegisterClipboardFormatW(names[i]);
    }
    ~RichEditLibrary() {
        if (module) FreeLibrary(module);
    }
};

RichEditLibrary& Library() {
    // A function-local static: the library is loaded on the first call and freed when static
    // objects are destroyed.
    static RichEditLibrary library;
    return library;
}

// Appends what the control streams out to a string.
DWORD CALLBACK StreamOut(DWORD_PTR cookie, LPBYTE buffer, LONG size, LONG* written) {
    // Takes the whole chunk each time; returning 0 tells the control to keep streaming.
    reinterpret_cast<std::string*>(cookie)->append(reinterpret_cast<const char*>(buffer),
                                                   static_cast<std::size_t>(size));
    *written = size;
    return 0;
}

struct StreamSource {
    const std::string* data;
    std::size_t at;
};

DWORD CALLBACK StreamIn(DWORD_PTR cookie, LPBYTE buffer, LONG size, LONG* read) {
    auto* source = reinterpret_cast<StreamSource*>(cookie);
    // Hands out at most what remains of the string; at the end n is 0, which ends the stream. For
    // 10 bytes and a 4096-byte request the first call gives 10 and the next gives 0.
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(size), source->data->size() - source->at);
    std::memcpy(buffer, source->data->data() + source->at, n);
    source->at += n;
    *read = static_cast<LONG>(n);
    return 0;
}

} // namespace

int RichEditVersion() { return Library().version; }

// ---- TTextAttributes2 ---------------------------------------------------------------------

CHARFORMAT2W TTextAttributes2::Get(DWORD mask) const {
    CHARFORMAT2W format{};
    format.cbSize = sizeof format;
    format.dwMask = mask;
    // Target 0 reads the default format; any other target reads the selection's format.
    const WPARAM which = target_ == 0 ? SCF_DEFAULT : SCF_SELECTION;
    owner_.perform(EM_GETCHARFORMAT, which, reinterpret_cast<LPARAM>(&format));
    return format;
}

void TTextAttributes2::Set(CHARFORMAT2W& format) {
    format.cbSize = sizeof format;
    // Target 2 adds SCF_WORD, so the format goes to the word at the caret when the selection is
    // empty.
    const WPARAM which = target_ == 0 ? SCF_DEFAULT : target_ == 1 ? SCF_SELECTION : SCF_SELECTION | SCF_WORD;
    owner_.perform(EM_SETCHARFORMAT, which, reinterpret_cast<LPARAM>(&format));
}

std::string TTextAttributes2::Name() const { return GbkFromWide(Get(CFM_FACE).szFaceName); }

void TTextAttributes2::SetName(const std::string& value) {
    CHARFORMAT2W format{};
    format.dwMask = CFM_FACE;
    // Cutting to LF_FACESIZE - 1 characters keeps the last element of the zeroed face buffer as
    // the terminator.
    std::wstring face = WideFromGbk(value).substr(0, LF_FACESIZE - 1);
    std::wcsncpy(format.szFaceName, face.c_str(), LF_FACESIZE - 1);
    Set(format);
}

void TTextAttributes2::SetCharset(BYTE value) {
    CHARFORMAT2W format{};
    format.dwMask = CFM_CHARSET;
    format.bCharSet = value;
    Set(format);
}

TColor TTextAttributes2::Color() const {
    CHARFORMAT2W format = Get(CFM_COLOR);
    // Automatic colour reads back as clWindowText, and both clWindowText and clDefault are written
    // as automatic colour, so a read-then-write round trip keeps it automatic.
    if (format.dwEffects & CFE_AUTOCOLOR) return clWindowText;
    return format.crTextColor;
}

void TTextAttributes2::SetColor(TColor value) {
    CHARFORMAT2W format{};
    format.dwMask = CFM_COLOR;
    if (value == clDefault || value == clWindowText) format.dwEffects = CFE_AUTOCOLOR;
    else format.crTextColor = colorToRGB(value);
    Set(format);
}

// yHeight is in twips, 20 per point; the division truncates, so 210 twips reads as 10.
int TTextAttributes2::Size() const { return Get(CFM_SIZE).yHeight / 20; }

void TTextAttributes2::SetSize(int value) {
    CHARFORMAT2W format{};
    format.dwMask = CFM_SIZE;
    // Points to twips: size 12 is written as 240.
    format.yHeight = value * 20;
    Set(format);
}

void TTextAttributes2::SetFont(const std::string& name, BYTE charset, int size, TColor color) {
    CHARFORMAT2W format{};
    format.dwMask = CFM_FACE | CFM_CHARSET | CFM_SIZE | CFM_COLOR;
    std::wstring face = WideFromGbk(name).substr(0, LF_FACESIZE - 1);
    std::wcsncpy(format.szFaceName, face.c_str(), LF_FACESIZE - 1);
    format.bCharSet = charset;
    format.yHeight = size * 20;
    if (color == clDefault || color == clWindowText) format.dwEffects = CFE_AUTOCOLOR;
    else format.crTextColor = colorToRGB(color);
    Set(format);
}

bool TTextAttributes2::Bold() const { return Get(CFM_BOLD).dwEffects & CFE_BOLD; }

void TTextAttributes2::SetBold(bool value) {
    CHARFORMAT2W format{};
    format.dwMask = CFM_BOLD;
    format.dwEffects = value ? CFE_BOLD : 0;
    Set(format);
}

// ---- TParaAttributes2 ---------------------------------------------------------------------

PARAFORMAT2 TParaAttributes2::Get() const {
    PARAFORMAT2 format{};
    format.cbSize = sizeof format;
    format.dwMask = PFM_ALIGNMENT | PFM_STARTINDENT | PFM_OFFSET | PFM_RIGHTINDENT;
    owner_.perform(EM_GETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&format));
    return format;
}

void TParaAttributes2::Set(PARAFORMAT2& format) {
    format.cbSize = sizeof format;
    owner_.perform(EM_SETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&format));
}

TParaAlignment TParaAttributes2::Alignment() const {
    switch (Get().wAlignment) {
    case PFA_RIGHT: return TParaAlignment::Right;
    case PFA_CENTER: return TParaAlignment::Center;
    default: return TParaAlignment::Left;
    }
}

void TParaAttributes2::SetAlignment(TParaAlignment value) {
    PARAFORMAT2 format{};
    format.dwMask = PFM_ALIGNMENT;
    format.wAlignment = value == TParaAlignment::Right    ? PFA_RIGHT
                        : value == TParaAlignment::Center ? PFA_CENTER
                                                          : PFA_LEFT;
    Set(format);
}

// Indents are kept in twips: the first line starts at StartIndent, the others at StartIndent + Offset.
int TParaAttributes2::FirstIndent() const { return Get().dxStartIndent / 20; }
int TParaAttributes2::LeftIndent() const {
    PARAFORMAT2 f = Get();
    return (f.dxStartIndent + f.dxOffset) / 20;
}
int TParaAttributes2::RightIndent() const { return Get().dxRightIndent / 20; }

// Only the start indent changes, so the other lines (start plus offset) move with the first line;
// set the first indent before the left indent.
void TParaAttributes2::SetFirstIndent(int value) {
    PARAFORMAT2 format{};
    format.dwMask = PFM_STARTINDENT;
    format.dxStartIndent = value * 20;
    Set(format);
}

void TParaAttributes2::SetLeftIndent(int value) {
    PARAFORMAT2 format{};
    format.dwMask = PFM_OFFSET;
    // The offset is chosen so that start plus offset equals the wanted left indent: with a start
    // of 200 twips and a value of 25, the offset becomes 500 - 200 = 300.
    format.dxOffset = value * 20 - Get().dxStartIndent;
    Set(format);
}

void TParaAttributes2::SetRightIndent(int value) {
    PARAFORMAT2 format{};
    format.dwMask = PFM_RIGHTINDENT;
    format.dxRightIndent = value * 20;
    Set(format);
}

// ---- TRichEditStrings ---------------------------------------------------------------------

namespace {
// Version 1 controls break paragraphs with CR LF, the later ones with a lone CR.
const wchar_t* LineBreak() { return RichEditVersion() == 1 ? L"\r\n" : L"\r"; }
} // namespace

// A text ending in a break has an empty last line, which is not counted: "a", break, "b", break
// gives 2. An empty control gives 0.
int TRichEditStrings::Count() const {
    if (!owner_.handleAllocated()) return 0;
    int count = static_cast<int>(owner_.perform(EM_GETLINECOUNT));
    const LRESULT last = owner_.perform(EM_LINEINDEX, static_cast<WPARAM>(count - 1));
    if (count > 0 && owner_.perform(EM_LINELENGTH, static_cast<WPARAM>(last)) == 0) --count;
    return count;
}

std::string TRichEditStrings::Get(int index) const {
    const LRESULT start = owner_.perform(EM_LINEINDEX, static_cast<WPARAM>(index));
    // A line index past the last line gives -1, and the line reads as an empty string.
    if (start < 0) return {};
    const LRESULT length = owner_.perform(EM_LINELENGTH, static_cast<WPARAM>(start));
    std::wstring text = owner_.RangeText(static_cast<int>(start), static_cast<int>(start + length));
    return GbkFromWide(text);
}

void TRichEditStrings::Add(const std::string& text) { Insert(Count(), text); }

void TRichEditStrings::Insert(int index, const std::string& text) {
    if (index < 0 || !owner_.handleAllocated()) return;
    std::wstring line = WideFromGbk(text);
    LRESULT start = owner_.perform(EM_LINEINDEX, static_cast<WPARAM>(index));
    // An existing line: the text and a break go in at its start, pushing it down. Past the end:
    // the break goes before the text, after the end of the previous line, and nothing is inserted
    // if that line is missing or empty.
    if (start >= 0) {
        line += LineBreak();
    } else {
        start = owner_.perform(EM_LINEINDEX, static_cast<WPARAM>(index - 1));
        if (start < 0) return;
        const LRESULT length = owner_.perform(EM_LINELENGTH, static_cast<WPARAM>(start));
        if (length == 0) return;
        start += length;
        line = LineBreak() + line;
    }
    // The text goes in with the attributes the selection has now.
    CHARRANGE caret{0, 0};
    owner_.perform(EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&caret));
    // When the caret is not already at the insertion point, the selection's full character format
    // is copied to the caret there. The link effect is dropped first, so the new text does not
    // come in as a link.
    if (caret.cpMin != start || caret.cpMax != start) {
        CHARFORMAT2W format{};
        format.cbSize = sizeof format;
        format.dwMask = CFM_ALL2;
        owner_.perform(EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
        owner_.Select(static_cast<int>(start), static_cast<int>(start));
        format.dwMask &= ~static_cast<DWORD>(CFM_LINK);
        owner_.perform(EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
    }
    owner_.SetSelTextWide(line);
}

void TRichEditStrings::Delete(int index) {
    const LRESULT start = owner_.perform(EM_LINEINDEX, static_cast<WPARAM>(index));
    if (start < 0) return;
    // The line goes with its break; the last line runs to the end of the text.
    LRESULT end = owner_.perform(EM_LINEINDEX, static_cast<WPARAM>(index + 1));
    if (end < 0) end = owner_.TextLength();
    owner_.Select(static_cast<int>(start), static_cast<int>(end));
    owner_.SetSelTextWide(L"");
    // Embedded objects deleted with the text are dropped from the object list.
    owner_.PruneObjects();
}

void TRichEditStrings::DeleteFirst(int count) {
    if (count <= 0) return;
    LRESULT end = owner_.perform(EM_LINEINDEX, static_cast<WPARAM>(count));
    if (end < 0) end = owner_.TextLength();
    owner_.Select(0, static_cast<int>(end));
    owner_.SetSelTextWide(L"");
    owner_.PruneObjects();
}

void TRichEditStrings::Clear() { owner_.Clear(); }

// ---- TBitmapDataObject --------------------------------------------------------------------

TBitmapDataObject::~TBitmapDataObject() { ReleaseStgMedium(&medium_); }

bool TBitmapDataObject::LoadBitmap(const Bitmap& picture) {
    const int w = picture.width(), h = picture.height();
    if (picture.empty() || w <= 0 || h <= 0) return false;
    BITMAPINFO info{};
    // A 24-bit DIB with negative height, so rows run top-down like the source's.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP copy = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!copy) return false;
    // Each row is padded to a multiple of 4 bytes: width 5 gives 15 bytes, padded to 16.
    const int stride = (w * 3 + 3) & ~3;
    // The bottom-left pixel's colour is taken as transparent; every pixel of that colour is
    // written as background_.
    const TColor transparent = picture.pixelColor(0, h - 1);
    for (int y = 0; y < h; ++y) {
        auto* row = static_cast<std::uint8_t*>(bits) + static_cast<std::size_t>(y) * stride;
        for (int x = 0; x < w; ++x) {
            const TColor c = picture.pixelColor(x, y);
            const COLORREF out = c == transparent ? background_ : c;
            row[x * 3] = GetBValue(out);
            row[x * 3 + 1] = GetGValue(out);
            row[x * 3 + 2] = GetRValue(out);
        }
    }
    FORMATETC format{CF_BITMAP, nullptr, DVASPECT_CONTENT, -1, TYMED_GDI};
    STGMEDIUM medium{};
    medium.tymed = TYMED_GDI;
    medium.hBitmap = copy;
    // SetData is told to take ownership, so the stored medium now owns the DIB and the destructor
    // frees it.
    return SUCCEEDED(SetData(&format, &medium, TRUE));
}

HRESULT TBitmapDataObject::GetData(FORMATETC* format, STGMEDIUM* medium) {
    if (!format || !medium) return E_POINTER;
    // Only a stored GDI bitmap can be served, and only to a request for CF_BITMAP through a GDI
    // medium.
    if (medium_.tymed != TYMED_GDI || !medium_.hBitmap) return DV_E_FORMATETC;
    if (format->cfFormat != CF_BITMAP || !(format->tymed & TYMED_GDI)) return DV_E_FORMATETC;
    // The caller owns what it gets: a copy, so that the stored bitmap stays ours.
    HANDLE copy = OleDuplicateData(medium_.hBitmap, CF_BITMAP, 0);
    if (!copy) return E_OUTOFMEMORY;
    medium->tymed = TYMED_GDI;
    medium->hBitmap = static_cast<HBITMAP>(copy);
    medium->pUnkForRelease = nullptr;
    return S_OK;
}

HRESULT TBitmapDataObject::SetData(FORMATETC* format, STGMEDIUM* medium, BOOL release) {
    // Only a hand-over of ownership is accepted; whatever medium was held before is released
    // first.
    if (!format || !medium || !release) return E_NOTIMPL;
    ReleaseStgMedium(&medium_);
    format_ = *format;
    medium_ = *medium;
    return S_OK;
}

// ---- TRichEditOleCallback -----------------------------------------------------------------

HRESULT TRichEditOleCallback::GetNewStorage(LPSTORAGE* storage) {
    if (!storage) return E_INVALIDARG;
    *storage = nullptr;
    ILockBytes* bytes = nullptr;
    // The storage lives on memory that is freed with its lock bytes; the local reference is
    // released once the docfile has been created on it.
    if (FAILED(CreateILockBytesOnHGlobal(nullptr, TRUE, &bytes))) return E_OUTOFMEMORY;
    const HRESULT hr =
        StgCreateDocfileOnILockBytes(bytes, STGM_SHARE_EXCLUSIVE | STGM_CREATE | STGM_READWRITE, 0, storage);
    bytes->Release();
    return SUCCEEDED(hr) ? S_OK : E_OUTOFMEMORY;
}

HRESULT TRichEditOleCallback::DeleteObject(LPOLEOBJECT object) {
    if (object) {
        // The owner is told, so it drops its own reference to the object as well.
        object->Close(OLECLOSE_NOSAVE);
        if (owner_) owner_->ObjectDeleted(object);
    }
    return S_OK;
}

// ---- TCustomRichExplore -------------------------------------------------------------------

TCustomRichExplore::TCustomRichExplore(Component* owner) : WinControl(owner) {
    setColor(clWindow);
    setBounds(0, 0, 185, 89);
    // The callback is reference-counted; the destructor detaches it and releases this reference.
    callback_ = new TRichEditOleCallback(*this);
}

TCustomRichExplore::~TCustomRichExplore() {
    // Destroying the window first runs the WM_DESTROY branch, which saves the content and releases
    // the OLE interface. Only then are the object references freed, and Detach keeps the callback
    // from reaching this owner afterwards.
    beginDestroy();
    destroyHandle();
    ReleaseOle();
    for (auto& entry : objects_) entry.second->Release();
    objects_.clear();
    ForgetSharedBitmaps();
    callback_->Detach();
    callback_->Release();
    if (brush_) DeleteObject(brush_);
}

void TCustomRichExplore::createParams(CreateParams& params) {
    params.className = Library().version == 1 ? L"RICHEDIT" : L"RichEdit20A";
    params.systemClass = true;
    DWORD style = WS_CHILD | WS_TABSTOP | ES_MULTILINE | ES_SAVESEL | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | ES_WANTRETURN;
    if (scrollBars_ == TScrollStyle::Vertical || scrollBars_ == TScrollStyle::Both) style |= WS_VSCROLL;
    // A horizontal bar is requested only when lines do not wrap.
    if ((scrollBars_ == TScrollStyle::Horizontal || scrollBars_ == TScrollStyle::Both) && !wordWrap_)
        style |= WS_HSCROLL;
    // Without hiding, the bars stay visible but disabled when nothing scrolls.
    if (!hideScrollBars_) style |= ES_DISABLENOSCROLL;
    if (!hideSelection_) style |= ES_NOHIDESEL;
    if (!wordWrap_) style |= ES_AUTOHSCROLL;
    if (selectionBar_) style |= ES_SELECTIONBAR;
    if (readOnly_) style |= ES_READONLY;
    params.style = style;
    params.exStyle = bordered_ ? WS_EX_CLIENTEDGE : 0;
}

void TCustomRichExplore::handleCreated() {
    const int version = Library().version;
    // Link notifications exist only from version 2 on, so ENM_LINK is added only there.
    DWORD mask = ENM_CHANGE | ENM_SELCHANGE | ENM_REQUESTRESIZE | ENM_PROTECTED;
    if (version >= 2) mask |= ENM_LINK;
    perform(EM_SETEVENTMASK, 0, mask);
    ApplyColor();
    SetMaxLength(maxLength_);
    // ECOOP_OR sets auto word selection; ECOOP_AND with the complement of the flag clears it and
    // leaves the other options.
    perform(EM_SETOPTIONS, wordSelection_ ? ECOOP_OR : ECOOP_AND,
            wordSelection_ ? ECO_AUTOWORDSELECTION : ~static_cast<LPARAM>(ECO_AUTOWORDSELECTION));
    // The control's default text: the control's font.
    CHARFORMAT2W format{};
    format.cbSize = sizeof format;
    format.dwMask = CFM_FACE | CFM_SIZE | CFM_COLOR | CFM_CHARSET;
    std::wcsncpy(format.szFaceName, WideFromGbk(font().name()).substr(0, LF_FACESIZE - 1).c_str(), LF_FACESIZE - 1);
    format.yHeight = font().size() * 20;
    format.bCharSet = font().charset();
    format.dwEffects = CFE_AUTOCOLOR;
    perform(EM_SETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&format));
    if (version >= 2) {
        perform(EM_AUTOURLDETECT, autoURLDetect_ ? TRUE : FALSE);
        // The limit stored is the one the control reports back, not necessarily the one asked for.
        undoLimit_ = static_cast<int>(perform(EM_SETUNDOLIMIT, static_cast<WPARAM>(undoLimit_)));
        perform(EM_SETTEXTMODE, plainText_ ? TM_PLAINTEXT : TM_RICHTEXT);
        perform(EM_SETLANGOPTIONS, 0, langOptions_);
    }
    if (allowObjects_) {
        perform(EM_SETOLECALLBACK, 0, reinterpret_cast<LPARAM>(static_cast<IRichEditOleCallback*>(callback_)));
        // Any interface from an earlier window is released before the new one is fetched.
        ReleaseOle();
        perform(EM_GETOLEINTERFACE, 0, reinterpret_cast<LPARAM>(&richOle_));
        if (richOle_) {
            wchar_t path[MAX_PATH]{};
            GetModuleFileNameW(nullptr, path, MAX_PATH);
            std::wstring app(path);
            // Keeps the executable's file name after the last slash or backslash; with no
            // separator, find_last_of gives npos and the + 1 wraps to 0, so the whole path is
            // kept.
            app = app.substr(app.find_last_of(L"\\/") + 1);
            const std::string appName = GbkFromWide(app);
            const std::string docName = title_.empty() ? appName : title_;
            richOle_->SetHostNames(appName.c_str(), docName.c_str());
        }
    }
    // Content saved when the previous window was destroyed is streamed into the new one, the
    // buffer is freed, and the saved modified flag is put back.
    if (hasSavedContent_) {
        LoadFromString(savedContent_, plainText_ ? TStreamFormat::Plain : streamFormat_);
        savedContent_.clear();
        savedContent_.shrink_to_fit();
        hasSavedContent_ = false;
        SetModified(savedModified_);
    }
}

void TCustomRichExplore::ReleaseOle() {
    if (richOle_) richOle_->Release();
    richOle_ = nullptr;
}

void TCustomRichExplore::ForgetSharedBitmaps() {
    for (auto& entry : shared_) entry.second->Release();
    shared_.clear();
}

LRESULT TCustomRichExplore::windowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_DESTROY:
        // The content outlives the window: the next window gets it back.
        savedModified_ = Modified();
        // Saved before the default handler runs, while the text still exists.
        savedContent_ = SaveToString(plainText_ ? TStreamFormat::Plain : streamFormat_);
        hasSavedContent_ = true;
        {
            const LRESULT result = defaultHandler(message, wParam, lParam);
            ReleaseOle();
            return result;
        }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MOUSEMOVE:
    case WM_LBUTTONDBLCLK: {
        // The default handler can lead to this control being destroyed; the token shows whether it
        // still exists before members are used.
        auto alive = aliveToken();
        LRESULT result = defaultHandler(message, wParam, lParam);
        if (!*alive) return result;
        const int x = static_cast<short>(LOWORD(lParam)), y = static_cast<short>(HIWORD(lParam));
        // Only left-button press, release and double click reach the framework's mouse handlers;
        // right-button and move messages get the default handling alone.
        if (message == WM_LBUTTONDOWN) handleMouseDown(MouseButton::Left, 0, x, y);
        else if (message == WM_LBUTTONUP) handleMouseUp(MouseButton::Left, 0, x, y);
        else if (message == WM_LBUTTONDBLCLK) handleDblClick(MouseButton::Left, 0, x, y);
        return result;
    }
    }
    return WinControl::windowProc(message, wParam, lParam);
}

bool TCustomRichExplore::notifyReflected(const NMHDR& header, LRESULT& result) {
    switch (header.code) {
    case EN_LINK: {
        const auto& link = reinterpret_cast<const ENLINK&>(header);
        switch (link.msg) {
        case WM_LBUTTONDOWN:
            // A press on a link records its range and button; the release fires OnURLClick only
            // for the same range and the same button.
            linkRange_ = link.chrg;
            linkRight_ = false;
            break;
        case WM_RBUTTONDOWN:
            linkRange_ = link.chrg;
            linkRight_ = true;
            break;
        case WM_LBUTTONUP:
        case WM_RBUTTONUP: {
            const bool same = link.chrg.cpMin == linkRange_.cpMin && link.chrg.cpMax == linkRange_.cpMax;
            const bool right = link.msg == WM_RBUTTONUP;
            const CHARRANGE range = linkRange_;
            // The range is reset on every release, so a release with no press before it fails the
            // cpMin >= 0 test.
            linkRange_ = {-1, -1};
            if (same && right == linkRight_ && range.cpMin >= 0 && OnURLClick)
                OnURLClick(GbkFromWide(RangeText(range.cpMin, range.cpMax)),
                           right ? MouseButton::Right : MouseButton::Left);
            break;
        }
        }
        result = 0;
        return true;
    }
    case EN_SELCHANGE:
        if (OnSelectionChange) OnSelectionChange();
        result = 0;
        return true;
    // A result of 0 lets the change to protected text go ahead.
    case EN_PROTECTED: result = 0; return true;
    case EN_REQUESTRESIZE: result = 0; return true;
    }
    return false;
}

void TCustomRichExplore::ApplyColor() {
    if (handleAllocated()) perform(EM_SETBKGNDCOLOR, 0, static_cast<LPARAM>(colorToRGB(color())));
}

void TCustomRichExplore::SetReadOnly(bool value) {
    readOnly_ = value;
    perform(EM_SETREADONLY, value ? TRUE : FALSE);
}

void TCustomRichExplore::SetAutoURLDetect(bool value) {
    autoURLDetect_ = value;
    if (handleAllocated() && Library().version >= 2) perform(EM_AUTOURLDETECT, value ? TRUE : FALSE);
}

void TCustomRichExplore::SetMaxLength(int value) {
    maxLength_ = value;
    // 0: no limit of ours (the control's own default would cut long texts at 32767).
    perform(EM_EXLIMITTEXT, 0, value > 0 ? value : 0x7FFFFFF0);
}

void TCustomRichExplore::SetUndoLimit(int value) {
    undoLimit_ = value;
    if (handleAllocated() && Library().version >= 2)
        undoLimit_ = static_cast<int>(perform(EM_SETUNDOLIMIT, static_cast<WPARAM>(value)));
}

int TCustomRichExplore::SelStart() {
    CHARRANGE range{0, 0};
    perform(EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&range));
    return range.cpMin;
}

int TCustomRichExplore::SelLength() {
    CHARRANGE range{0, 0};
    perform(EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&range));
    return range.cpMax - range.cpMin;
}

void TCustomRichExplore::SetSelStart(int value) { Select(value, value); }

void TCustomRichExplore::SetSelLength(int value) {
    CHARRANGE range{0, 0};
    perform(EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&range));
    Select(range.cpMin, range.cpMin + value);
}

void TCustomRichExplore::Select(int start, int end) {
    CHARRANGE range{start, end};
    perform(EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
}

void TCustomRichExplore::SetSelText(const std::string& text) { SetSelTextWide(WideFromGbk(text)); }

void TCustomRichExplore::SetSelTextWide(const std::wstring& text) {
    if (!handleAllocated()) return;
    SETTEXTEX how{ST_SELECTION | ST_KEEPUNDO, 1200};
    // Text that starts like RTF would be read as RTF: its first character goes in alone.
    if (text.size() > 1 && text[0] == L'{') {
        SETTEXTEX first = how;
        perform(EM_SETTEXTEX, reinterpret_cast<WPARAM>(&first), reinterpret_cast<LPARAM>(L"{"));
        perform(EM_SETTEXTEX, reinterpret_cast<WPARAM>(&how), reinterpret_cast<LPARAM>(text.c_str() + 1));
        return;
    }
    perform(EM_SETTEXTEX, reinterpret_cast<WPARAM>(&how), reinterpret_cast<LPARAM>(text.c_str()));
}

int TCustomRichExplore::TextLength() {
    GETTEXTLENGTHEX how{GTL_NUMCHARS | GTL_PRECISE, 1200};
    return static_cast<int>(perform(EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&how)));
}

std::wstring TCustomRichExplore::GetPlainText() {
    if (!handleAllocated()) return {};
    const int length = TextLength();
    // One extra element for the terminator; the count returned is clamped to between 0 and length.
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    GETTEXTEX how{};
    how.cb = static_cast<DWORD>(text.size() * sizeof(wchar_t));
    how.flags = GT_DEFAULT;
    how.codepage = 1200;
    const LRESULT got = perform(EM_GETTEXTEX, reinterpret_cast<WPARAM>(&how), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(std::max<LRESULT>(0, std::min<LRESULT>(got, length))));
    // One position per break, as the control counts them.
    std::wstring out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'\r') {
            out += L'\n';
            // A CR LF pair becomes one '\n' and a lone CR becomes '\n': "a", CR, LF, "b" gives
            // "a\nb", so positions in the result match the control's.
            if (i + 1 < text.size() && text[i + 1] == L'\n') ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::wstring TCustomRichExplore::RangeText(int start, int end) {
    std::wstring text = GetPlainText();
    // Out-of-range positions are clamped, so a range outside the text yields an empty string and
    // end never falls before start.
    start = std::clamp(start, 0, static_cast<int>(text.size()));
    end = std::clamp(end, start, static_cast<int>(text.size()));
    return text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
}

void TCustomRichExplore::Clear() {
    if (!handleAllocated()) return;
    // Each embedded object is closed without saving before the text is cleared; PruneObjects then
    // releases our own references.
    if (richOle_) {
        const LONG count = richOle_->GetObjectCount();
        for (LONG i = 0; i < count; ++i) {
            REOBJECT object{};
            object.cbStruct = sizeof object;
            if (SUCCEEDED(richOle_->GetObject(i, &object, REO_GETOBJ_POLEOBJ)) && object.poleobj) {
                object.poleobj->Close(OLECLOSE_NOSAVE);
                object.poleobj->Release();
            }
        }
    }
    SETTEXTEX how{ST_DEFAULT, 1200};
    perform(EM_SETTEXTEX, reinterpret_cast<WPARAM>(&how), reinterpret_cast<LPARAM>(L""));
    PruneObjects();
}

int TCustomRichExplore::FindText(const std::string& text, int start, int length, bool matchCase) {
    std::wstring wide = WideFromGbk(text);
    FINDTEXTEXW find{};
    // A negative length searches to the end (cpMax -1); the result is the match position or -1.
    find.chrg = {start, length < 0 ? -1 : start + length};
    find.lpstrText = wide.c_str();
    const WPARAM flags = FR_DOWN | (matchCase ? FR_MATCHCASE : 0);
    return static_cast<int>(perform(EM_FINDTEXTEXW, flags, reinterpret_cast<LPARAM>(&find)));
}

std::string TCustomRichExplore::SaveToString(TStreamFormat format) {
    std::string out;
    if (!handleAllocated()) return out;
    EDITSTREAM stream{reinterpret_cast<DWORD_PTR>(&out), 0, StreamOut};
    // Rich means RTF; Plain means Unicode text.
    perform(EM_STREAMOUT, format == TStreamFormat::Rich ? SF_RTF : (SF_TEXT | SF_UNICODE),
            reinterpret_cast<LPARAM>(&stream));
    return out;
}

void TCustomRichExplore::LoadFromString(const std::string& data, TStreamFormat format) {
    if (!handleAllocated()) return;
    StreamSource source{&data, 0};
    EDITSTREAM stream{reinterpret_cast<DWORD_PTR>(&source), 0, StreamIn};
    perform(EM_STREAMIN, format == TStreamFormat::Rich ? SF_RTF : (SF_TEXT | SF_UNICODE),
            reinterpret_cast<LPARAM>(&stream));
}

bool TCustomRichExplore::Modified() { return perform(EM_GETMODIFY) != 0; }
void TCustomRichExplore::SetModified(bool value) { perform(EM_SETMODIFY, value ? TRUE : FALSE); }

void TCustomRichExplore::PruneObjects() {
    // Keeps only the list entries whose object pointer is still among the control's objects, and
    // releases each entry dropped. GetObject adds a reference for each object it returns, which
    // the Release just after balances.
    if (objects_.empty()) return;
    std::vector<IOleObject*> live;
    if (richOle_) {
        const LONG count = richOle_->GetObjectCount();
        for (LONG i = 0; i < count; ++i) {
            REOBJECT object{};
            object.cbStruct = sizeof object;
            if (SUCCEEDED(richOle_->GetObject(i, &object, REO_GETOBJ_POLEOBJ)) && object.poleobj) {
                live.push_back(object.poleobj);
                object.poleobj->Release();
            }
        }
    }
    std::erase_if(objects_, [&](const auto& entry) {
        if (std::find(live.begin(), live.end(), entry.second) != live.end()) return false;
        entry.second->Release();
        return true;
    });
}

void TCustomRichExplore::ObjectDeleted(IOleObject* object) {
    auto it = std::find_if(objects_.begin(), objects_.end(), [&](const auto& e) { return e.second == object; });
    if (it == objects_.end()) return;
    it->second->Release();
    objects_.erase(it);
}

bool TCustomRichExplore::InsertBitmapOnBackground(const Bitmap& bitmap, const std::string& name) {
    if (bitmap.empty()) return false;
    // Drawn over the control's colour, so transparent areas show the background; GdiFlush finishes
    // the drawing before its pixels are read.
    Bitmap back(bitmap.width(), bitmap.height());
    back.fill(color());
    back.canvas().draw(0, 0, bitmap);
    GdiFlush();
    return InsertBitmap(back, name);
}

bool TCustomRichExplore::InsertBitmap(const Bitmap& bitmap, const std::string& name) {
    if (bitmap.empty() || !richOle_) return false;
    TBitmapDataObject* data = nullptr;
    bool inserted = false;
    try {
        data = new TBitmapDataObject(colorToRGB(color()));
        inserted = data->LoadBitmap(bitmap) && InsertDataObject(data, name);
    } catch (...) {
        inserted = false;
    }
    // The creation reference is dropped here in every case; an inserted OLE object keeps its own.
    if (data) data->Release();
    return inserted;
}

bool TCustomRichExplore::InsertSharedBitmap(const std::string& name, int width, int height,
                                            const std::function<void(Bitmap&)>& draw) {
    if (width <= 0 || height <= 0 || !richOle_) return false;
    const COLORREF background = colorToRGB(color());
    // The cache holds for one background colour only; a change drops every cached bitmap.
    if (background != sharedColor_) ForgetSharedBitmaps();
    sharedColor_ = background;
    try {
        auto found = shared_.find(name);
        if (found == shared_.end()) {
            Bitmap back(width, height);
            back.fill(color());
            draw(back);
            GdiFlush();
            auto* data = new TBitmapDataObject(background);
            if (!data->LoadBitmap(back)) {
                data->Release();
                return false;
            }
            // The cache keeps the data object's creation reference until ForgetSharedBitmaps
            // releases it; later inserts under the same name reuse it without calling draw again.
            found = shared_.emplace(name, data).first;
        }
        return InsertDataObject(found->second, name);
    } catch (...) {
        return false;
    }
}

std::wstring TCustomRichExplore::TextFrom(int start) {
    const int length = TextLength();
    // A negative start counts from 0; a start at or past the end gives an empty string.
    return start >= length ? std::wstring() : RangeText(std::max(start, 0), length);
}

int TCustomRichExplore::LineStart(int index) {
    return static_cast<int>(perform(EM_LINEINDEX, static_cast<WPARAM>(index)));
}

int TCustomRichExplore::LineLength(int index) {
    const int start = LineStart(index);
    // A line that does not exist has length 0.
    return start < 0 ? 0 : static_cast<int>(perform(EM_LINELENGTH, static_cast<WPARAM>(start)));
}

int TCustomRichExplore::ObjectCount() { return richOle_ ? static_cast<int>(richOle_->GetObjectCount()) : 0; }

void TCustomRichExplore::DeleteText(int start, int end) {
    if (end <= start) return;
    Select(start, end);
    SetSelTextWide(L"");
    PruneObjects();
}

bool TCustomRichExplore::InsertDataObject(TBitmapDataObject* data, const std::string& name) {
    IStorage* storage = nullptr;
    IOleClientSite* site = nullptr;
    IOleObject* object = nullptr;
    bool inserted = false;
    try {
        if (SUCCEEDED(callback_->GetNewStorage(&storage)) && SUCCEEDED(richOle_->GetClientSite(&site))) {
            FORMATETC format{CF_BITMAP, nullptr, DVASPECT_CONTENT, -1, TYMED_GDI};
            if (SUCCEEDED(OleCreateStaticFromData(data, IID_IOleObject, OLERENDER_FORMAT, &format, site, storage,
                                                  reinterpret_cast<void**>(&object))) &&
                object) {
                REOBJECT record{};
                record.cbStruct = sizeof record;
                // The object goes where the selection starts. The selection is then deleted, which
                // leaves the caret at that same position.
                record.cp = SelStart();
                object->GetUserClassID(&record.clsid);
                record.poleobj = object;
                record.pstg = storage;
                record.polesite = site;
                record.dvaspect = DVASPECT_CONTENT;
                record.dwFlags = REO_STATIC;
                // dwUser numbers objects by the list size; after deletions this number can repeat.
                record.dwUser = static_cast<DWORD>(objects_.size() + 1);
                SetSelTextWide(L"");
                const int caret = SelStart();
                if (SUCCEEDED(richOle_->InsertObject(&record))) {
                    // The object takes one character position, so the caret is moved just past it.
                    Select(caret + 1, caret + 1);
                    // This reference belongs to objects_; the creation reference is dropped below
                    // whether or not the insert succeeded.
                    object->AddRef();
                    objects_.emplace_back(name, object);
                    inserted = true;
                }
            }
        }
    } catch (...) {
        inserted = false;
    }
    if (object) object->Release();
    if (site) site->Release();
    if (storage) storage->Release();
    return inserted;
}
