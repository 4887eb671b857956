#pragma once
// Each eye's OpenXR swapchain of exactly 3 images in B8G8R8A8_SRGB, with per
// image a view, an 8-sample colour target (transient), an 8-sample depth
// target and a framebuffer of the eye's render pass, which resolves the
// colour into the swapchain image in its one subpass. SwapChainPair chooses
// the format, owns both eyes (left first) and the images held this frame,
// and releases held images when it goes.

#include <memory>
#include <vector>

#include "vr/viewer/DeviceVR.h"

inline constexpr VkFormat kSwapchainFormat = VK_FORMAT_B8G8R8A8_SRGB;
inline constexpr VkFormat kDepthFormat = VK_FORMAT_D32_SFLOAT;
inline constexpr VkSampleCountFlagBits kSceneSamples = VK_SAMPLE_COUNT_8_BIT;
inline constexpr uint32_t kSwapchainImages = 3;

// The scene's samples a pixel: 8, or on a device whose colour or depth
// targets cannot have 8 the most below that both can (the CPU device has 4).
VkSampleCountFlagBits SceneSamples(const DeviceVR& device);

class SwapchainVR {
public:
    // Every step runs only after the ones before succeeded; Ok() tells. The
    // render pass and framebuffers throw when they cannot be made, and an
    // image's memory throws from CreateImage.
    SwapchainVR(const DeviceVR& device, XrSession session, VkFormat format);
    SwapchainVR(const SwapchainVR&) = delete;
    SwapchainVR& operator=(const SwapchainVR&) = delete;
    ~SwapchainVR();

    bool Ok() const { return m_ok; }
    // Acquires and waits for an image; false, told, on failure.
    bool Acquire(uint32_t& index, VkImage& image);

    XrSwapchain Swapchain() const { return m_swapchain; }
    uint32_t Width() const { return m_width; }
    uint32_t Height() const { return m_height; }
    VkRenderPass RenderPass() const { return m_renderPass; }
    VkSampleCountFlagBits Samples() const { return m_samples; }
    VkFramebuffer Framebuffer(uint32_t i) const { return m_framebuffers[i]; }

private:
    bool Build(XrSession session, VkFormat format);
    void CreateRenderPass(VkFormat format);
    void Release();

    struct Target {
        VkImage image = VK_NULL_HANDLE;
        VkDeviceMemory memory = VK_NULL_HANDLE;
        VkImageView view = VK_NULL_HANDLE;
    };
    // count multisampled images of the format with their views.
    bool MakeTargets(std::vector<Target>& list, uint32_t count, VkFormat format, VkImageUsageFlags usage,
                     VkImageAspectFlags aspect, const char* imageFailed, const char* viewFailed);

    const DeviceVR& m_device;
    XrSwapchain m_swapchain = XR_NULL_HANDLE;
    uint32_t m_width, m_height;
    VkSampleCountFlagBits m_samples;
    std::vector<VkImage> m_images;
    std::vector<VkImageView> m_imageViews;
    std::vector<Target> m_colour, m_depth;
    VkRenderPass m_renderPass = VK_NULL_HANDLE;
    std::vector<VkFramebuffer> m_framebuffers;
    bool m_ok = false;
};

class SwapChainPair {
public:
    SwapChainPair() = default;
    SwapChainPair(const SwapChainPair&) = delete;
    SwapChainPair& operator=(const SwapChainPair&) = delete;
    // Releases the images still held, then both eyes.
    virtual ~SwapChainPair();

    // The first offered format that is B8G8R8A8_SRGB, no other.
    bool ChooseFormat(XrSession session);
    // The format, then both eyes; on any failure neither eye is kept.
    bool Create(const DeviceVR& device, XrSession session);

    SwapchainVR& Eye(int e) { return *m_eyes[e]; }
    VkFormat Format() const { return m_format; }

    VkImage held[2] = {VK_NULL_HANDLE, VK_NULL_HANDLE};
    uint32_t imageIndex[2] = {0, 0};

private:
    VkFormat m_format = VK_FORMAT_UNDEFINED;
    std::unique_ptr<SwapchainVR> m_eyes[2];
};
