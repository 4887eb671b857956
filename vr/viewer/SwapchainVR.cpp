// The eyes' swapchains, their targets and render pass (SwapchainVR.h).

#include "vr/viewer/SwapchainVR.h"

#include <cassert>
#include <exception>
#include <iostream>
#include <stdexcept>

#include "vr/viewer/ViewerLog.h"

// The colour and depth limits are ANDed because one framebuffer holds both kinds of target at the
// same sample count. Each Vulkan sample flag has the value of its count, so halving s steps from
// one flag to the next lower one. With colour limits 1|2|4|8 and depth limits 1|4 the mask is 5: 8
// & 5 is 0, then 4 & 5 is 4, and 4 is returned.
VkSampleCountFlagBits SceneSamples(const DeviceVR& device) {
    VkPhysicalDeviceProperties props{};
    vkGetPhysicalDeviceProperties(device.PhysicalDevice(), &props);
    const VkSampleCountFlags both =
        props.limits.framebufferColorSampleCounts & props.limits.framebufferDepthSampleCounts;
    for (uint32_t s = kSceneSamples; s > 1; s >>= 1)
        if (both & s)
            return VkSampleCountFlagBits(s);
    return VK_SAMPLE_COUNT_1_BIT;
}

SwapchainVR::SwapchainVR(const DeviceVR& device, XrSession session, VkFormat format)
    : m_device(device),
      m_width(device.Xr().ImageWidth()),
      m_height(device.Xr().ImageHeight()),
      m_samples(SceneSamples(device)) {
    // A throw leaves no destructor to run: what was made goes here.
    try {
        // A false result is not a throw: the object is then complete with Ok() false, and its
        // destructor frees whatever Build had made.
        m_ok = Build(session, format);
    } catch (...) {
        Release();
        throw;
    }
}

// Works strictly in order, as each stage uses handles of the one before: swapchain, images and
// views, targets, render pass, framebuffers. Every handle goes into a member as soon as it exists,
// because Release finds what to free only through the members. Failures come out in two ways, a
// printed line with false or a throw, and callers must handle both.
bool SwapchainVR::Build(XrSession session, VkFormat format) {
    XrSwapchainCreateInfo info{XR_TYPE_SWAPCHAIN_CREATE_INFO};
    info.usageFlags = XR_SWAPCHAIN_USAGE_COLOR_ATTACHMENT_BIT;
    info.format = format;
    // One sample, since the swapchain image is only the resolve destination; the multisampling
    // happens in the m_colour targets.
    info.sampleCount = 1;
    info.width = m_width;
    info.height = m_height;
    info.faceCount = 1;
    info.arraySize = 1;
    info.mipCount = 1;
    XrResult r = xrCreateSwapchain(session, &info, &m_swapchain);
    if (XR_FAILED(r))
        return VR_XR_ERROR(r, "Failed to create OpenXR swapchain!"), false;
    std::cout << "\u2705 OpenXR swapchain created successfully!\n";
    uint32_t count = 0;
    // The first call, with capacity 0, only asks for the number of images; the second one below
    // fills the array.
    r = xrEnumerateSwapchainImages(m_swapchain, 0, &count, nullptr);
    if (XR_FAILED(r))
        return VR_XR_ERROR(r, ""), false;
    // Another count is refused outright, so after a successful Build the image, view, target and
    // framebuffer lists all have kSwapchainImages entries and share one index.
    if (count != kSwapchainImages) {
        std::cerr << "\u274C A swapchain must have " << kSwapchainImages << " images; the runtime gave "
                  << count << ".\n";
        return false;
    }
    // OpenXR reads the type field of each element before filling it, so every element must carry
    // the Vulkan image type before the array is passed as base headers.
    std::vector<XrSwapchainImageVulkanKHR> images(
        count, XrSwapchainImageVulkanKHR{XR_TYPE_SWAPCHAIN_IMAGE_VULKAN_KHR});
    r = xrEnumerateSwapchainImages(m_swapchain, count, &count,
                                   reinterpret_cast<XrSwapchainImageBaseHeader*>(images.data()));
    if (XR_FAILED(r))
        return VR_XR_ERROR(r, ""), false;
    for (const auto& im : images) {
        // These images belong to the swapchain and go with it; Release destroys only the views
        // made on them.
        m_images.push_back(im.image);
        VkImageView view = VK_NULL_HANDLE;
        const VkResult vr = m_device.CreateImageView(im.image, format, VK_IMAGE_ASPECT_COLOR_BIT, view);
        if (vr != VK_SUCCESS)
            return VR_VK_ERROR(vr, "Failed to create image view for swapchain image!"), false;
        m_imageViews.push_back(view);
    }
    std::cout << "\u2705 OpenXR swapchains images created successfully!\n";
    // The || stops at the first failure, so no depth target is tried once a colour target has
    // failed. Both lists get one target per swapchain image.
    if (!MakeTargets(m_colour, count, format,
                     VK_IMAGE_USAGE_COLOR_ATTACHMENT_BIT | VK_IMAGE_USAGE_TRANSIENT_ATTACHMENT_BIT,
                     VK_IMAGE_ASPECT_COLOR_BIT, "Failed to create multisampled image!",
                     "Failed to create image view for multisampled image!") ||
        !MakeTargets(m_depth, count, kDepthFormat,
                     VK_IMAGE_USAGE_DEPTH_STENCIL_ATTACHMENT_BIT | VK_IMAGE_USAGE_SAMPLED_BIT,
                     VK_IMAGE_ASPECT_DEPTH_BIT, "Failed to create depth image!",
                     "Failed to create image view for depth image!"))
        return false;
    // Must come before the loop below, as each framebuffer is created against m_renderPass.
    CreateRenderPass(format);
    for (uint32_t i = 0; i < count; ++i) {
        // The order must match att in CreateRenderPass: 0 the multisampled colour, 1 the swapchain
        // image it resolves into, 2 the depth. Framebuffer i uses entry i of each list, so the
        // index given by Acquire also selects the framebuffer.
        const VkImageView attachments[3] = {m_colour[i].view, m_imageViews[i], m_depth[i].view};
        VkFramebufferCreateInfo fb{VK_STRUCTURE_TYPE_FRAMEBUFFER_CREATE_INFO};
        fb.renderPass = m_renderPass;
        fb.attachmentCount = 3;
        fb.pAttachments = attachments;
        fb.width = m_width;
        fb.height = m_height;
        fb.layers = 1;
        VkFramebuffer f = VK_NULL_HANDLE;
        if (vkCreateFramebuffer(m_device.Device(), &fb, nullptr, &f) != VK_SUCCESS)
            throw std::runtime_error("\u274C Failed to create framebuffer!");
        m_framebuffers.push_back(f);
    }
    return true;
}

bool SwapchainVR::MakeTargets(std::vector<Target>& list, uint32_t count, VkFormat format,
                              VkImageUsageFlags usage, VkImageAspectFlags aspect, const char* imageFailed,
                              const char* viewFailed) {
    // Each target is kept as soon as it exists, so a later failure frees it.
    for (uint32_t i = 0; i < count; ++i) {
        // The entry starts with null handles and is filled in place, so Release can tell which of
        // the three were made. The reference stays valid because the list does not grow again
        // within this pass of the loop.
        Target& t = list.emplace_back();
        VkResult r = m_device.CreateImage(format, usage, m_samples, m_width, m_height, t.image, t.memory);
        if (r != VK_SUCCESS)
            return VR_VK_ERROR(r, imageFailed), false;
        r = m_device.CreateImageView(t.image, format, aspect, t.view);
        if (r != VK_SUCCESS)
            return VR_VK_ERROR(r, viewFailed), false;
    }
    return true;
}

void SwapchainVR::CreateRenderPass(VkFormat format) {
    VkAttachmentDescription att[3] = {};
    att[0].format = format;
    att[0].samples = m_samples;
    // Attachments 0 and 2 are cleared on load, so whoever begins this pass must give at least
    // three clear values, indexed by attachment; the one at index 1 is ignored.
    att[0].loadOp = VK_ATTACHMENT_LOAD_OP_CLEAR;
    att[0].storeOp = VK_ATTACHMENT_STORE_OP_STORE;
    att[0].finalLayout = VK_IMAGE_LAYOUT_COLOR_ATTACHMENT_OPTIMAL;
    att[1].format = format;
    att[1].samples = VK_SAMPLE_COUNT_1_BIT;
    // Nothing is loaded because the resolve overwrites the whole render area, but the result must
    // be stored: this is the image handed back to the runtime.
    att[1].loadOp = VK_ATTACHMENT_LOAD_OP_DONT_CARE;
    att[1].storeOp = VK_ATTACHMENT_STORE_OP_STORE;
    att[1].finalLayout = VK_IMAGE_LAYOUT_COLOR_ATTACHMENT_OPTIMAL;
    att[2].format = kDepthFormat;
    att[2].samples = m_samples;
    att[2].loadOp = VK_ATTACHMENT_LOAD_OP_CLEAR;
    // Depth is needed only while the pass runs, so its contents are undefined afterwards.
    att[2].storeOp = VK_ATTACHMENT_STORE_OP_DONT_CARE;
    att[2].finalLayout = VK_IMAGE_LAYOUT_DEPTH_STENCIL_ATTACHMENT_OPTIMAL;
    for (auto& a : att) {
        a.stencilLoadOp = VK_ATTACHMENT_LOAD_OP_DONT_CARE;
        a.stencilStoreOp = VK_ATTACHMENT_STORE_OP_DONT_CARE;
        // Starting from UNDEFINED lets the pass take an image in whatever layout it was left,
        // without a barrier first, at the price of its old contents.
        a.initialLayout = VK_IMAGE_LAYOUT_UNDEFINED;
    }
    // The leading numbers index att; changing the order there means changing these and the
    // framebuffer's attachments together.
    const VkAttachmentReference colour{0, VK_IMAGE_LAYOUT_COLOR_ATTACHMENT_OPTIMAL};
    const VkAttachmentReference resolve{1, VK_IMAGE_LAYOUT_COLOR_ATTACHMENT_OPTIMAL};
    const VkAttachmentReference depth{2, VK_IMAGE_LAYOUT_DEPTH_STENCIL_ATTACHMENT_OPTIMAL};
    VkSubpassDescription sub{};
    sub.pipelineBindPoint = VK_PIPELINE_BIND_POINT_GRAPHICS;
    sub.colorAttachmentCount = 1;
    sub.pColorAttachments = &colour;
    sub.pResolveAttachments = &resolve;
    sub.pDepthStencilAttachment = &depth;
    VkSubpassDependency dep{};
    dep.srcSubpass = VK_SUBPASS_EXTERNAL;
    dep.dstSubpass = 0;
    dep.srcStageMask = VK_PIPELINE_STAGE_COLOR_ATTACHMENT_OUTPUT_BIT;
    dep.dstStageMask = VK_PIPELINE_STAGE_COLOR_ATTACHMENT_OUTPUT_BIT;
    dep.dstAccessMask = VK_ACCESS_COLOR_ATTACHMENT_WRITE_BIT;
    VkRenderPassCreateInfo rp{VK_STRUCTURE_TYPE_RENDER_PASS_CREATE_INFO};
    rp.attachmentCount = 3;
    rp.pAttachments = att;
    rp.subpassCount = 1;
    rp.pSubpasses = &sub;
    rp.dependencyCount = 1;
    rp.pDependencies = &dep;
    if (vkCreateRenderPass(m_device.Device(), &rp, nullptr, &m_renderPass) != VK_SUCCESS)
        throw std::runtime_error("\u274C Failed to create render pass!");
    std::cout << "\u2705 OpenXR renderPass pair created successfully!\n";
}

// On success the image is acquired and waited for, and stays so until xrReleaseSwapchainImage is
// called, which is not done here. On failure image is not written.
bool SwapchainVR::Acquire(uint32_t& index, VkImage& image) {
    XrSwapchainImageAcquireInfo acquire{XR_TYPE_SWAPCHAIN_IMAGE_ACQUIRE_INFO};
    XrResult r = xrAcquireSwapchainImage(m_swapchain, &acquire, &index);
    if (XR_FAILED(r))
        return VR_XR_ERROR(r, "Failed to acquire swapchain image"), false;
    XrSwapchainImageWaitInfo wait{XR_TYPE_SWAPCHAIN_IMAGE_WAIT_INFO};
    // The runtime may still be reading the image after the acquire, so rendering has to wait; with
    // an infinite timeout the call blocks until the image is free.
    wait.timeout = XR_INFINITE_DURATION;
    r = xrWaitSwapchainImage(m_swapchain, &wait);
    if (XR_FAILED(r))
        return VR_XR_ERROR(r, "Failed to wait for swapchain image"), false;
    // An index beyond the list gives a null image while the call still returns true, so callers
    // should test image as well.
    image = index < m_images.size() ? m_images[index] : VK_NULL_HANDLE;
    return true;
}

SwapchainVR::~SwapchainVR() {
    Release();
}

// Copes with an object built only in part, since null handles and empty lists are passed over.
// Handles are reset at the end, so a second call destroys nothing twice.
void SwapchainVR::Release() {
    const VkDevice d = m_device.Device();
    if (d != VK_NULL_HANDLE) {
        // Submitted work may still use these objects, and Vulkan forbids destroying them until it
        // has finished.
        vkDeviceWaitIdle(d);
        for (VkFramebuffer f : m_framebuffers)
            vkDestroyFramebuffer(d, f, nullptr);
        if (m_renderPass != VK_NULL_HANDLE)
            vkDestroyRenderPass(d, m_renderPass, nullptr);
        for (VkImageView v : m_imageViews)
            vkDestroyImageView(d, v, nullptr);
        // For each target the view goes before its image and the image before the memory bound to
        // it.
        for (const auto* list : {&m_colour, &m_depth})
            for (const Target& t : *list) {
                if (t.view != VK_NULL_HANDLE)
                    vkDestroyImageView(d, t.view, nullptr);
                if (t.image != VK_NULL_HANDLE)
                    vkDestroyImage(d, t.image, nullptr);
                if (t.memory != VK_NULL_HANDLE)
                    vkFreeMemory(d, t.memory, nullptr);
            }
    }
    // Comes after the views, which refer to the swapchain's images, and outside the device test,
    // as it needs no Vulkan device here.
    if (m_swapchain != XR_NULL_HANDLE)
        xrDestroySwapchain(m_swapchain);
    m_framebuffers.clear();
    m_renderPass = VK_NULL_HANDLE;
    m_imageViews.clear();
    m_colour.clear();
    m_depth.clear();
    m_swapchain = XR_NULL_HANDLE;
}

bool SwapChainPair::ChooseFormat(XrSession session) {
    // Meant to run once per pair: with asserts on, a call after a format has been chosen stops the
    // program. Create calls this itself.
    assert(m_format == VK_FORMAT_UNDEFINED);
    uint32_t count = 0;
    XrResult r = xrEnumerateSwapchainFormats(session, 0, &count, nullptr);
    if (XR_FAILED(r))
        return VR_XR_ERROR(r, "Failed to get swapchain format count!"), false;
    std::vector<int64_t> formats(count);
    r = xrEnumerateSwapchainFormats(session, count, &count, formats.data());
    if (XR_FAILED(r))
        return VR_XR_ERROR(r, "Failed to get swapchain formats!"), false;
    // The second call may rewrite count, so the loop is bounded by both it and the vector's size.
    for (uint32_t i = 0; i < count && i < formats.size(); ++i)
        if (formats[i] == kSwapchainFormat) {
            m_format = kSwapchainFormat;
            return true;
        }
    std::cout << "\u274C No compatible swapchain format found!" << std::endl;
    return false;
}

// Turns both kinds of failure of SwapchainVR, Ok() false and an exception, into a plain false.
bool SwapChainPair::Create(const DeviceVR& device, XrSession session) {
    if (!ChooseFormat(session))
        return false;
    try {
        for (int e = 0; e < 2; ++e) {
            m_eyes[e] = std::make_unique<SwapchainVR>(device, session, m_format);
            if (!m_eyes[e]->Ok()) {
                m_eyes[0].reset();
                m_eyes[1].reset();
                return false;
            }
        }
    } catch (const std::exception& ex) {
        // When the second eye throws, its pointer was never assigned, but the first eye is
        // complete and is freed here.
        m_eyes[0].reset();
        m_eyes[1].reset();
        std::cout << "\u274C Failed to allocate SwapchainVR: " << ex.what() << std::endl;
        return false;
    }
    return true;
}

SwapChainPair::~SwapChainPair() {
    for (int e = 0; e < 2; ++e)
        if (m_eyes[e] && held[e] != VK_NULL_HANDLE) {
            XrSwapchainImageReleaseInfo release{XR_TYPE_SWAPCHAIN_IMAGE_RELEASE_INFO};
            const XrResult r = xrReleaseSwapchainImage(m_eyes[e]->Swapchain(), &release);
            if (XR_FAILED(r))
                VR_XR_ERROR(r, "Failed to release swapchain image!");
            held[e] = VK_NULL_HANDLE;
        }
    m_eyes[0].reset();
    m_eyes[1].reset();
}
