#pragma once
// TRichExplore: a read-only capable rich-text view on the system rich-edit control
// (RICHED20.DLL, class "RichEdit20A"; RICHED32.DLL as a fallback). Lines are appended
// as paragraphs in the selection's attributes, pictures are embedded as static OLE
// objects made from a bitmap, web addresses are detected and reported when clicked,
// and the content survives the re-creation of the window.
//
// Texts pass to the control as UTF-16 (code page 1200) and character formats in
// their wide form, so nothing depends on the system's code page.

#include <windows.h>
#include <ole2.h>
#include <richedit.h>
#include <richole.h>
#include <commdlg.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "framework/ComObject.h"
#include "framework/Graphics.h"
#include "framework/WinControl.h"

class TCustomRichExplore;

// The rich-edit library chosen for the process: 2 or 3 with RICHED20.DLL, 1 with RICHED32.DLL, 0 without.
int RichEditVersion();

// Character attributes of one target: 0 the default, 1 the selection, 2 the word at the selection.
class TTextAttributes2 {
public:
    TTextAttributes2(TCustomRichExplore& owner, int target) : owner_(owner), target_(target) {}

    std::string Name() const;
    void SetName(const std::string& value); // at most 31 characters
    void SetCharset(BYTE value);
    penta::TColor Color() const;        // automatic text reads as clWindowText
    void SetColor(penta::TColor value); // clDefault and clWindowText mean automatic
    int Size() const;                   // points
    void SetSize(int value);
    bool Bold() const;
    void SetBold(bool value);
    // Face, character set, size and colour in one step.
    void SetFont(const std::string& name, BYTE charset, int size, penta::TColor color);

private:
    CHARFORMAT2W Get(DWORD mask) const;
    void Set(CHARFORMAT2W& format);

    TCustomRichExplore& owner_;
    int target_;
};

enum class TParaAlignment { Left, Right, Center };

// Paragraph attributes of the selection.
class TParaAttributes2 {
public:
    explicit TParaAttributes2(TCustomRichExplore& owner) : owner_(owner) {}

    TParaAlignment Alignment() const;
    void SetAlignment(TParaAlignment value);
    int FirstIndent() const; // points
    void SetFirstIndent(int value);
    int LeftIndent() const;
    void SetLeftIndent(int value);
    int RightIndent() const;
    void SetRightIndent(int value);

private:
    PARAFORMAT2 Get() const;
    void Set(PARAFORMAT2& format);

    TCustomRichExplore& owner_;
};

// The content as lines. A line is one line of the control (a wrapped paragraph is
// several); the empty line after the last paragraph break is not counted.
class TRichEditStrings {
public:
    explicit TRichEditStrings(TCustomRichExplore& owner) : owner_(owner) {}

    int Count() const;
    std::string Get(int index) const;
    // Appends the text as a new paragraph at the end, in the selection's attributes.
    void Add(const std::string& text);
    void Insert(int index, const std::string& text);
    // Removes line index up to the start of the next line (or to the end).
    void Delete(int index);
    // Removes lines 0 .. count - 1 at once.
    void DeleteFirst(int count);
    void Clear();

private:
    TCustomRichExplore& owner_;
};

// A data object that hands one bitmap (GDI medium, content aspect) to the OLE functions.
class TBitmapDataObject final : public penta::ComObject<IDataObject, IID_IDataObject> {
public:
    explicit TBitmapDataObject(COLORREF background) : background_(background) {}

    // Copies the picture into a 24-bit bitmap, its bottom-left colour left transparent
    // over the background.
    bool LoadBitmap(const penta::Bitmap& picture);

    HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) override;
    HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetData(FORMATETC* format, STGMEDIUM* medium, BOOL release) override;
    HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD, IEnumFORMATETC**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override { return E_NOTIMPL; }

private:
    ~TBitmapDataObject() override;

    COLORREF background_;
    FORMATETC format_{};
    STGMEDIUM medium_{};
};

// The rich-edit OLE callback of one control.
class TRichEditOleCallback final : public penta::ComObject<IRichEditOleCallback, IID_IRichEditOleCallback> {
public:
    explicit TRichEditOleCallback(TCustomRichExplore& owner) : owner_(&owner) {}
    void Detach() { owner_ = nullptr; }

    HRESULT STDMETHODCALLTYPE GetNewStorage(LPSTORAGE* storage) override;
    HRESULT STDMETHODCALLTYPE GetInPlaceContext(LPOLEINPLACEFRAME*, LPOLEINPLACEUIWINDOW*,
                                                LPOLEINPLACEFRAMEINFO) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE ShowContainerUI(BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE QueryInsertObject(LPCLSID, LPSTORAGE, LONG) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE DeleteObject(LPOLEOBJECT object) override;
    HRESULT STDMETHODCALLTYPE QueryAcceptData(LPDATAOBJECT, CLIPFORMAT*, DWORD, BOOL, HGLOBAL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetClipboardData(CHARRANGE*, DWORD, LPDATAOBJECT*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetDragDropEffect(BOOL, DWORD, LPDWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetContextMenu(WORD, LPOLEOBJECT, CHARRANGE*, HMENU*) override { return E_NOTIMPL; }

private:
    ~TRichEditOleCallback() override = default;

    TCustomRichExplore* owner_;
};

enum class TScrollStyle { None, Horizontal, Vertical, Both };
enum class TStreamFormat { Rich, Plain };

class TCustomRichExplore : public penta::WinControl {
public:
    explicit TCustomRichExplore(penta::Component* owner = nullptr);
    ~TCustomRichExplore() override;

    TTextAttributes2 SelAttributes{*this, 1};
    TTextAttributes2 DefAttributes{*this, 0};
    TTextAttributes2 WordAttributes{*this, 2};
    TParaAttributes2 Paragraph{*this};
    TRichEditStrings Lines{*this};

    // Properties applied when the window is made (and at once while it exists).
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool value);
    bool Bordered() const { return bordered_; }
    void SetBordered(bool value) { bordered_ = value; } // BorderStyle single or none; before the window is made
    bool AutoURLDetect() const { return autoURLDetect_; }
    void SetAutoURLDetect(bool value);
    bool AllowObjects() const { return allowObjects_; }
    void SetAllowObjects(bool value) { allowObjects_ = value; }
    bool HideSelection() const { return hideSelection_; }
    void SetHideSelection(bool value) { hideSelection_ = value; }
    bool HideScrollBars() const { return hideScrollBars_; }
    void SetHideScrollBars(bool value) { hideScrollBars_ = value; }
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool value) { wordWrap_ = value; }
    TScrollStyle ScrollBars() const { return scrollBars_; }
    void SetScrollBars(TScrollStyle value) { scrollBars_ = value; }
    int MaxLength() const { return maxLength_; }
    void SetMaxLength(int value);
    int UndoLimit() const { return undoLimit_; }
    void SetUndoLimit(int value);
    bool PlainText() const { return plainText_; }
    void SetPlainText(bool value) { plainText_ = value; }
    int LangOptions() const { return langOptions_; }
    void SetLangOptions(int value) { langOptions_ = value; }
    bool WordSelection() const { return wordSelection_; }
    void SetWordSelection(bool value) { wordSelection_ = value; }
    bool SelectionBar() const { return selectionBar_; }
    void SetSelectionBar(bool value) { selectionBar_ = value; }
    const std::string& Title() const { return title_; }
    void SetTitle(std::string value) { title_ = std::move(value); }
    TStreamFormat StreamFormat() const { return streamFormat_; }
    void SetStreamFormat(TStreamFormat value) { streamFormat_ = value; }

    int SelStart();
    void SetSelStart(int value); // 2147483647 puts the caret at the end
    int SelLength();
    void SetSelLength(int value);
    void Select(int start, int end);
    // Replaces the selection by the text (GBK).
    void SetSelText(const std::string& text);
    void SetSelTextWide(const std::wstring& text);

    // The whole text, "\r\n" as "\n"; positions match the control's.
    std::wstring GetPlainText();
    int TextLength();
    void Clear();
    // Text found from `start` on, its position or -1.
    int FindText(const std::string& text, int start, int length, bool matchCase);
    // The content as RTF (or plain text), and back.
    std::string SaveToString(TStreamFormat format);
    void LoadFromString(const std::string& data, TStreamFormat format);
    bool Modified();
    void SetModified(bool value);

    // Embeds the picture drawn over the control's colour at the selection, which it
    // replaces; the caret ends after the picture. False when it could not be inserted.
    bool InsertBitmapOnBackground(const penta::Bitmap& bitmap, const std::string& name);
    bool InsertBitmap(const penta::Bitmap& bitmap, const std::string& name);
    // As InsertBitmapOnBackground for pictures that recur: the first picture of a name is
    // drawn by `draw` on a bitmap of the given size filled with the control's colour, and
    // kept; every later one of that name is embedded from the kept one. The kept pictures
    // go with the colour, with ForgetSharedBitmaps, or with the control.
    bool InsertSharedBitmap(const std::string& name, int width, int height,
                            const std::function<void(penta::Bitmap&)>& draw);
    void ForgetSharedBitmaps();
    // Embedded objects the control holds now.
    int ObjectCount();
    // Deletes the text from start to end, with the pictures in it.
    void DeleteText(int start, int end);
    // The text from `start` to the end; positions match the control's.
    std::wstring TextFrom(int start);
    // Character position of the start of line `index` (-1 past the last), and its length.
    int LineStart(int index);
    int LineLength(int index);

    // The rich-edit OLE interface of the window (not AddRef'ed), or null.
    IRichEditOle* OleInterface() const { return richOle_; }
    // Pictures inserted so far by name; an entry goes when the control deletes its object.
    const std::vector<std::pair<std::string, IOleObject*>>& Objects() const { return objects_; }

    std::function<void(const std::string& url, penta::MouseButton button)> OnURLClick;
    penta::NotifyEvent OnChange;
    penta::NotifyEvent OnSelectionChange;

protected:
    // Notifications the control sends its parent come back here.
    bool notifyReflected(const NMHDR& header, LRESULT& result) override;
    void createParams(penta::CreateParams& params) override;
    void handleCreated() override;
    LRESULT windowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    friend class TTextAttributes2;
    friend class TParaAttributes2;
    friend class TRichEditStrings;
    friend class TRichEditOleCallback;

    void ApplyColor();
    void ReleaseOle();
    // Embeds the picture of a loaded data object at the selection, which it replaces.
    bool InsertDataObject(TBitmapDataObject* data, const std::string& name);
    void ObjectDeleted(IOleObject* object);
    // Lets go of the pictures the control no longer holds (deleted with their text).
    void PruneObjects();
    std::wstring RangeText(int start, int end);

    bool readOnly_ = false;
    bool bordered_ = true;
    bool autoURLDetect_ = true;
    bool allowObjects_ = true;
    bool hideSelection_ = true;
    bool hideScrollBars_ = true;
    bool wordWrap_ = true;
    TScrollStyle scrollBars_ = TScrollStyle::Both;
    int maxLength_ = 0;
    int undoLimit_ = 100;
    bool plainText_ = false;
    int langOptions_ = 2;
    bool wordSelection_ = true;
    bool selectionBar_ = false;
    std::string title_;
    TStreamFormat streamFormat_ = TStreamFormat::Rich;

    TRichEditOleCallback* callback_ = nullptr;
    IRichEditOle* richOle_ = nullptr;
    std::vector<std::pair<std::string, IOleObject*>> objects_;
    std::map<std::string, TBitmapDataObject*> shared_; // prepared pictures by name
    COLORREF sharedColor_ = 0;                         // the background they were prepared on
    std::string savedContent_;
    bool hasSavedContent_ = false;
    bool savedModified_ = false;
    CHARRANGE linkRange_{-1, -1};
    bool linkRight_ = false;
    HBRUSH brush_ = nullptr;
};

class TRichExplore : public TCustomRichExplore {
public:
    using TCustomRichExplore::TCustomRichExplore;
};
