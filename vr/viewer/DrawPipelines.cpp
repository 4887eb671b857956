// The pipeline layout and the eyes' line and mesh pipelines (DrawVR.h).

#include <iostream>
#include <stdexcept>

#include "vr/viewer/DrawVR.h"

#ifndef STAVORA_VR_SHADER_DIR
// Builds one pipeline layout and, for each eye, a line and a mesh pipeline that share it.
// CreatePipelines makes the layout first, since each pipeline refers to it, then calls
// CreatePipeline four times: left line, left mesh, right line, right mesh. Shader modules live
// just as long as one such call, while the layout and pipelines stay in DrawPipelines until its
// destructor. Shaders that cannot be loaded give false; a layout or pipeline that Vulkan refuses
// gives an exception.
#define STAVORA_VR_SHADER_DIR "shaders"
#endif

const char* ShaderFolder() {
    return STAVORA_VR_SHADER_DIR;
}

namespace {

// Scope guard for the two shader modules. A pipeline no longer needs its modules once it is
// created, so they are destroyed on each way out of CreatePipeline: success, the early false and
// the throw. A module that was never loaded is still null and is skipped.
struct Modules {
    const DeviceVR& device;
    VkShaderModule vert = VK_NULL_HANDLE, frag = VK_NULL_HANDLE;
    ~Modules() {
        if (vert != VK_NULL_HANDLE)
            vkDestroyShaderModule(device.Device(), vert, nullptr);
        if (frag != VK_NULL_HANDLE)
            vkDestroyShaderModule(device.Device(), frag, nullptr);
    }
};

}  // namespace

DrawPipelines::DrawPipelines(const DeviceVR& device, std::string shaderFolder)
    : m_device(device), m_folder(std::move(shaderFolder)) {}

// The GPU must be done with the pipelines here. As a member of DrawVR this holds, because the body
// of ~DrawVR waits for the device to go idle before members are destroyed. Null handles are
// skipped, so a half-finished CreatePipelines is cleaned up too.
DrawPipelines::~DrawPipelines() {
    const VkDevice d = m_device.Device();
    if (d == VK_NULL_HANDLE)
        return;
    if (layout != VK_NULL_HANDLE)
        vkDestroyPipelineLayout(d, layout, nullptr);
    for (int e = 0; e < 2; ++e) {
        if (line[e] != VK_NULL_HANDLE)
            vkDestroyPipeline(d, line[e], nullptr);
        if (mesh[e] != VK_NULL_HANDLE)
            vkDestroyPipeline(d, mesh[e], nullptr);
    }
}

bool DrawPipelines::CreatePipelines(SwapChainPair& pair, VkDescriptorSetLayout setLayout) {
    // One range of 128 bytes from offset 0, visible to both stages. DrawVR::Record has to push
    // with the same two stage flags.
    const VkPushConstantRange push{VK_SHADER_STAGE_VERTEX_BIT | VK_SHADER_STAGE_FRAGMENT_BIT, 0,
                                   sizeof(EyePush)};
    VkPipelineLayoutCreateInfo li{VK_STRUCTURE_TYPE_PIPELINE_LAYOUT_CREATE_INFO};
    li.setLayoutCount = 1;
    li.pSetLayouts = &setLayout;
    li.pushConstantRangeCount = 1;
    li.pPushConstantRanges = &push;
    if (vkCreatePipelineLayout(m_device.Device(), &li, nullptr, &layout) != VK_SUCCESS) {
        // Keeps the destructor from destroying a layout that was never made.
        layout = VK_NULL_HANDLE;
        throw std::runtime_error("\u274C Failed to create pipeline layout!");
    }
    for (int e = 0; e < 2; ++e) {
        // The mesh pipeline is not tried when the line pipeline's shaders fail. Pipelines made
        // before the failure stay in the arrays for the destructor.
        if (!CreatePipeline(pair.Eye(e), true, line[e]) || !CreatePipeline(pair.Eye(e), false, mesh[e]))
            return false;
    }
    return true;
}

// A pipeline is tied to a compatible render pass and to a sample count, both taken from the eye,
// hence one set per eye.
bool DrawPipelines::CreatePipeline(const SwapchainVR& eye, bool lines, VkPipeline& out) {
    const VkRenderPass pass = eye.RenderPass();
    Modules m{m_device};
    // With the folder "shaders" and lines set, the files are "shaders/line.vert.spv" and
    // "shaders/line.frag.spv".
    const std::string stem = m_folder + (lines ? "/line" : "/mesh");
    // Turns the loader's exceptions into a message and false. If the second file fails, m still
    // destroys the first module.
    try {
        m.vert = m_device.CreateShaderModule((stem + ".vert.spv").c_str());
        m.frag = m_device.CreateShaderModule((stem + ".frag.spv").c_str());
    } catch (const std::exception&) {
        if (lines)
            std::cout << "\u274C Failed to load line shaders!\n";
        else
            std::cout << "\u274C Failed to create shader modules for mesh pipeline!" << std::endl;
        return false;
    }
    VkPipelineShaderStageCreateInfo stages[2] = {{VK_STRUCTURE_TYPE_PIPELINE_SHADER_STAGE_CREATE_INFO},
                                                 {VK_STRUCTURE_TYPE_PIPELINE_SHADER_STAGE_CREATE_INFO}};
    stages[0].stage = VK_SHADER_STAGE_VERTEX_BIT;
    stages[0].module = m.vert;
    stages[0].pName = "main";
    stages[1].stage = VK_SHADER_STAGE_FRAGMENT_BIT;
    stages[1].module = m.frag;
    stages[1].pName = "main";

    // The line and triangle vertices of a mesh block.
    const VkVertexInputBindingDescription binding{0, lines ? 16u : 32u, VK_VERTEX_INPUT_RATE_VERTEX};
    // 16 bytes a vertex: three floats in bytes 0 to 11 and an unsigned integer at 12, which the
    // shader has to read as uint, since integer formats are not converted to float.
    const VkVertexInputAttributeDescription lineAttrs[2] = {{0, 0, VK_FORMAT_R32G32B32_SFLOAT, 0},
                                                            {1, 0, VK_FORMAT_R32_UINT, 12}};
    // 32 bytes a vertex: three floats at 0, three at 12 and two at 24, so 12 + 12 + 8 matches the
    // stride above.
    const VkVertexInputAttributeDescription meshAttrs[3] = {{0, 0, VK_FORMAT_R32G32B32_SFLOAT, 0},
                                                            {1, 0, VK_FORMAT_R32G32B32_SFLOAT, 12},
                                                            {2, 0, VK_FORMAT_R32G32_SFLOAT, 24}};
    VkPipelineVertexInputStateCreateInfo input{VK_STRUCTURE_TYPE_PIPELINE_VERTEX_INPUT_STATE_CREATE_INFO};
    input.vertexBindingDescriptionCount = 1;
    input.pVertexBindingDescriptions = &binding;
    input.vertexAttributeDescriptionCount = lines ? 2 : 3;
    input.pVertexAttributeDescriptions = lines ? lineAttrs : meshAttrs;
    VkPipelineInputAssemblyStateCreateInfo assembly{
        VK_STRUCTURE_TYPE_PIPELINE_INPUT_ASSEMBLY_STATE_CREATE_INFO};
    // List topologies share no vertices between primitives: six vertices give three lines or two
    // triangles.
    assembly.topology = lines ? VK_PRIMITIVE_TOPOLOGY_LINE_LIST : VK_PRIMITIVE_TOPOLOGY_TRIANGLE_LIST;

    // The size is baked in, as no dynamic state is declared; another image size needs new
    // pipelines.
    const uint32_t w = m_device.Xr().ImageWidth(), h = m_device.Xr().ImageHeight();
    const VkViewport viewport{0, 0, float(w), float(h), 0, 1};
    const VkRect2D scissor{{0, 0}, {w, h}};
    VkPipelineViewportStateCreateInfo vp{VK_STRUCTURE_TYPE_PIPELINE_VIEWPORT_STATE_CREATE_INFO};
    vp.viewportCount = 1;
    vp.pViewports = &viewport;
    vp.scissorCount = 1;
    vp.pScissors = &scissor;
    VkPipelineRasterizationStateCreateInfo raster{VK_STRUCTURE_TYPE_PIPELINE_RASTERIZATION_STATE_CREATE_INFO};
    raster.polygonMode = VK_POLYGON_MODE_FILL;
    // Triangles whose vertices run clockwise on screen are dropped. Culling does not apply to
    // lines.
    raster.cullMode = VK_CULL_MODE_BACK_BIT;
    raster.frontFace = VK_FRONT_FACE_COUNTER_CLOCKWISE;
    // Widths other than 1.0 need the wideLines device feature.
    raster.lineWidth = 1.0f;
    VkPipelineMultisampleStateCreateInfo ms{VK_STRUCTURE_TYPE_PIPELINE_MULTISAMPLE_STATE_CREATE_INFO};
    // Has to equal the sample count of the render pass's attachments.
    ms.rasterizationSamples = eye.Samples();
    ms.sampleShadingEnable = VK_TRUE;
    // The least share of samples shaded separately, rounded up: 8 samples give 1.6, so 2 shader
    // runs a pixel, while 4 samples give 0.8, so 1.
    ms.minSampleShading = 0.2f;
    VkPipelineDepthStencilStateCreateInfo depth{VK_STRUCTURE_TYPE_PIPELINE_DEPTH_STENCIL_STATE_CREATE_INFO};
    depth.depthTestEnable = VK_TRUE;
    depth.depthWriteEnable = VK_TRUE;
    // Smaller depth is nearer, which goes with the clear to 1.0. At equal depth the first fragment
    // stays, so a line drawn before a triangle is kept.
    depth.depthCompareOp = VK_COMPARE_OP_LESS;
    depth.minDepthBounds = 0;
    depth.maxDepthBounds = 1;
    // Blending stays off through the zeroed struct, so a fragment replaces the colour, alpha
    // included.
    VkPipelineColorBlendAttachmentState blendAtt{};
    blendAtt.colorWriteMask = VK_COLOR_COMPONENT_R_BIT | VK_COLOR_COMPONENT_G_BIT | VK_COLOR_COMPONENT_B_BIT |
                              VK_COLOR_COMPONENT_A_BIT;
    VkPipelineColorBlendStateCreateInfo blend{VK_STRUCTURE_TYPE_PIPELINE_COLOR_BLEND_STATE_CREATE_INFO};
    blend.attachmentCount = 1;
    blend.pAttachments = &blendAtt;

    VkGraphicsPipelineCreateInfo pi{VK_STRUCTURE_TYPE_GRAPHICS_PIPELINE_CREATE_INFO};
    pi.stageCount = 2;
    pi.pStages = stages;
    pi.pVertexInputState = &input;
    pi.pInputAssemblyState = &assembly;
    pi.pViewportState = &vp;
    pi.pRasterizationState = &raster;
    pi.pMultisampleState = &ms;
    pi.pDepthStencilState = &depth;
    pi.pColorBlendState = &blend;
    pi.layout = layout;
    pi.renderPass = pass;
    pi.subpass = 0;
    // No parent pipeline; the index is read just for derivative pipelines.
    pi.basePipelineIndex = -1;
    if (vkCreateGraphicsPipelines(m_device.Device(), VK_NULL_HANDLE, 1, &pi, nullptr, &out) != VK_SUCCESS) {
        // Leaves null for the destructor to skip.
        out = VK_NULL_HANDLE;
        throw std::runtime_error(lines ? "\u274C Failed to create line pipeline!"
                                       : "\u274C Failed to create mesh pipeline!");
    }
    return true;
}
