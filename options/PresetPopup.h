#pragma once
// The list of choices a popup set shows in a tool's panel, and the manager of
// a preset popup: the preset files of one sub-folder of the preset root,
// followed by "<Save Preset>" and "<Open Folder>".

#include "data_structures/cell/Cell.h"
#include "foundation/Container.h"
#include "foundation/DynamicString.h"

class PopupCellManager {
public:
    virtual void PopupRefreshName() = 0;
    virtual void ChangePopupI(int i) = 0;
    virtual int PopupCount() const = 0;
    // Null out of range or for a null entry.
    virtual const char* PopupName(int i) const = 0;
    virtual ~PopupCellManager() = default;
};

class PresetPopupCellManager : public PopupCellManager {
public:
    static constexpr const char* kSaveEntry = "<Save Preset>";
    static constexpr const char* kOpenEntry = "<Open Folder>";
    static constexpr const char* kExtension = ".kemdo";
    // Longest preset file name with its extension, and longest full path of
    // a preset file (longer ones would not be listed by a folder scan).
    static constexpr int kMaxFileName = 255;
    static constexpr int kMaxFilePath = 258;

    // owner is the popup set that embeds the manager (not owned).
    PresetPopupCellManager(Cell* owner, const char* subFolder) : m_owner(owner), m_dir(subFolder) {}
    // The manager belongs to one set: a copy would act on the wrong owner.
    PresetPopupCellManager(const PresetPopupCellManager&) = delete;
    PresetPopupCellManager& operator=(const PresetPopupCellManager&) = delete;
    ~PresetPopupCellManager() override = default;

    // Rebuilds the list from the folder; without a folder the list stays.
    void PopupRefreshName() override;
    // Loads, saves (and refreshes) or opens the folder, by the entry chosen;
    // a preset that does not load is refused with a message and the owner
    // keeps its values.
    void ChangePopupI(int i) override;
    int PopupCount() const override { return m_names.Count(); }
    const char* PopupName(int i) const override;

    // The preset root joined with the sub-folder; false when either is empty.
    bool PopupFolder(Path<char>& out) const;
    // The preset root; false when it is empty.
    bool CalcLibRootPath(Path<char>& out) const;
    // The preset folder (PopupFolder).
    bool CalcLibDirPath(Path<char>& out) const { return PopupFolder(out); }
    // The full path of listed preset file i (not of the two fixed entries);
    // false out of range, for a listed name that is no plain file name, or
    // without a folder.
    bool CalcLibFilePath(Path<char>& out, int i) const;
    // Asks for a name (proposing the owner's) and saves under it; false when
    // cancelled, refused or not written.
    bool SavePreset();
    // Writes the owner as the one chunk of "<name>.kemdo" in the folder and
    // refreshes the list. A name that is not a plain file name is refused
    // and nothing is written.
    bool SavePresetAs(const char* name);
    // Reads the file of entry i into the owner; false unless the file holds
    // exactly one chunk of the owner's class that the owner takes whole,
    // every value within its range (an option set's CheckRanges). why (when
    // given) gets the reason of a refusal.
    bool LoadPreset(int i, DynamicString<char>* why = nullptr);

    // Whether name may become the file "<name>.kemdo": not empty, no
    // separator, no "..", no control character, within the length limit.
    static bool IsPresetName(const char* name);

    const Path<char>& SubFolder() const { return m_dir; }
    Cell* Owner() const { return m_owner; }

protected:
    // The preset root: "PresetPath" of the global settings.
    virtual void PresetRoot(DynamicString<char>& out) const;
    // The user's name for a new preset, proposed pre-filled; false when
    // cancelled.
    virtual bool AskName(const char* proposed, DynamicString<char>& out);
    // Shows the folder in the system's file browser.
    virtual void ShowFolder(const Path<char>& folder);
    // Tells the user why a picked preset was refused.
    virtual void TellRefused(const char* why);

private:
    Cell* m_owner;
    Path<char> m_dir;
    Container<DynamicString<char>> m_names;
};

// The popup part of a preset popup set: the embedded manager over the
// sub-folder Folder and the cell operations that reach it.
#define PRESET_POPUP_BODY(Folder)                           \
    static const char* PresetFolder() {                     \
        return Folder;                                      \
    }                                                       \
    bool IsPopupCell() const override {                     \
        return true;                                        \
    }                                                       \
    const PopupCellManager* PopupManager() const override { \
        return &m_popup;                                    \
    }                                                       \
    PopupCellManager* PopupManagerM() override {            \
        return &m_popup;                                    \
    }                                                       \
    PresetPopupCellManager m_popup{this, Folder};
