#pragma once
// System services through the modeller host: messages, requesters, the text
// dialog, the option file paths, the plug-in folder and the host's name,
// version and per-host number. Host calls go through the global slot, so
// they work once an activation has filled it; before that messages are
// dropped and requesters report false.

#include <cstdint>
#include <string>

#include "foundation/SRef.h"
#include "foundation/system/SysIO.h"

class LwSysIO : public SysIO {
public:
    LwSysIO();
    ~LwSysIO() override;

    void MessageInfo(const char* text, const char* text2) override;
    void MessageWarning(const char* text, const char* text2) override;
    void MessageError(const char* text, const char* text2) override;
    // The host's answer (1 OK); 0 without a host.
    int MessageOkCancel(const char* text, const char* text2) override;
    // A one-line form pre-filled with text; null when cancelled or when the
    // entry is longer than 260 characters. The result stays valid until the
    // next call.
    const char* GetStringDialog(const char* text) override;
    bool OpenFileDialog(Path<char>& path, const char* title, e_FileFilter filter) override;
    bool SaveFileDialog(Path<char>& path, const char* title, e_FileFilter filter) override;
    bool SelectFolderDialog(Path<char>& path, const char* title) override;
    // The host's "Plug-ins" folder; false, the path unchanged, when the host
    // gives none.
    bool PathToCurrentDLLDir(Path<char>& path) override;
    double PlatfVersion() override;
    const char* PlatfFullName() const override { return "LightWave"; }
    const char* PlatfShortName() const override { return "LW"; }
    int HostNumber() override;

    // settings folder/options_hw<number>.cfg; the option tree file is the
    // same name with "g" appended. The one place the name is made.
    bool PathToOptionsCfg(Path<char>& path, bool create) override;
    bool HostProductLocale(int32_t& product, int32_t& locale) override;
    // settings folder/lang.cfg
    bool PathToLangCfg(Path<char>& path, bool create);
    // The host's build number (bits 4 to 15 of "Product Info").
    static int LwBuildVersion();
    // The per-host number of a "System ID" and "Product Info" pair.
    static int32_t HostNumberOf(uint32_t systemId, uint32_t productInfo);

    // Longest text a requester or the text dialog hands back.
    static constexpr int kNameMax = 260;

private:
    bool FileRequest(Path<char>& path, int type, const char* title, const char* mask);

    std::string m_entered;
};

// The host's system services for the process holder (SysM, foundation/system/SysIO.h):
// every file that sees this class registers it, so the first caller that finds
// the holder empty gets these.
SysIO* NewLwSysIO();
inline const bool kLwSysIOMakerSet = SetSysIOMaker(&NewLwSysIO);
