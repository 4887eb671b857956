#pragma once
// Drawing both eyes: two indirect draws an eye (every object's lines, then
// every object's triangles) over the one mesh storage buffer, with the
// object heads and mesh blocks as storage buffers of a descriptor set
// (sets[eye][image index]) and the eye's CamData as push constants.
// CmdPoolDraw holds a command buffer and a fence per eye; DrawPipelines the
// layout and each eye's line and mesh pipelines, from SPIR-V files of a
// shader folder fixed at build time.

#include <string>

#include "vr/viewer/AppCore.h"
#include "vr/viewer/BuffersVR.h"
#include "vr/viewer/CommandSetVR.h"
#include "vr/viewer/SwapchainVR.h"

// What an eye's draws get as push constants: its projection and view. The
// eye-to-scene transform is left out, as the 128 bytes every device offers
// cannot hold a whole CamData (192).
struct EyePush {
    float projection[16];
    float view[16];
};
static_assert(sizeof(EyePush) == 128);
EyePush EyePushOf(const CamData& cam);

// Where the build put "line.vert.spv" and the other three.
const char* ShaderFolder();

// A command buffer and a fence per eye, with the eyes' render passes.
class CmdPoolDraw : public CommandSetVR {
public:
    explicit CmdPoolDraw(const DeviceVR& device) : CommandSetVR(device, 2) {}

    void BeginRenderPass(SwapChainPair& pair, const uint32_t imageIndex[2]);
    void EndRenderPass();
};

class DrawPipelines {
public:
    DrawPipelines(const DeviceVR& device, std::string shaderFolder);
    DrawPipelines(const DrawPipelines&) = delete;
    DrawPipelines& operator=(const DrawPipelines&) = delete;
    ~DrawPipelines();

    // The layout (throws when it cannot be made), then each eye's line and
    // mesh pipeline; false at the first whose shaders cannot be loaded, a
    // throw when a pipeline cannot be made.
    bool CreatePipelines(SwapChainPair& pair, VkDescriptorSetLayout setLayout);

    VkPipelineLayout layout = VK_NULL_HANDLE;
    VkPipeline line[2] = {VK_NULL_HANDLE, VK_NULL_HANDLE};
    VkPipeline mesh[2] = {VK_NULL_HANDLE, VK_NULL_HANDLE};

private:
    bool CreatePipeline(const SwapchainVR& eye, bool lines, VkPipeline& out);

    const DeviceVR& m_device;
    std::string m_folder;
};

class DrawVR {
public:
    DrawVR(const DeviceVR& device, BuffersVR& buffers, uint32_t frameCount,
           std::string shaderFolder = ShaderFolder());
    DrawVR(const DrawVR&) = delete;
    DrawVR& operator=(const DrawVR&) = delete;
    virtual ~DrawVR();

    bool CreateDescriptorSets();
    bool Record(SwapChainPair& pair, const DrawData& draw);

    VkDescriptorSetLayout setLayout = VK_NULL_HANDLE;
    DrawPipelines pipelines;

private:
    const DeviceVR& m_device;
    BuffersVR& m_buffers;
    uint32_t m_frameCount;
    VkDescriptorPool m_descriptorPool = VK_NULL_HANDLE;
    VkDescriptorSet m_sets[2][kSwapchainImages] = {};
    CmdPoolDraw m_pool;
};
