#pragma once

#include <array>
#include <string_view>
#include <utility>

namespace lumivale::server {

// The `code` of every envelope; the client keys its toasts and sign-out on these values.
enum class ResultCode : int {
    SUCCESS = 20000,
    INSERT_ERR = 20001,
    DELETE_NOEXIST_ERR = 20002,
    SELECT_ERR = 20003,
    UPDATE_ERR = 20004,
    LINK_NULL_ERR = 20005,
    NULL_ERR = 40001,
    TOKEN_ERR = 40002,
    PARAM_ERR = 40003,
    BUSY_ERR = 40004,
    DEFAULT_ERR = 40005,
    PERMISSION_ERR = 40006,
    TOKEN_EXPIRED_ERR = 40007,
    STATUS_OFF_ERR = 40008,
    TOKEN_DEVICE_ERR = 40009,
    OAUTH_ACCOUNT_NOT_BOUND = 40100,
    OAUTH_ACCOUNT_ALREADY_BOUND = 40101,
    OAUTH_PLATFORM_ALREADY_BOUND = 40102,
    OAUTH_CREDENTIAL_EXPIRED = 40103,
    OAUTH_BIND_FAILED = 40104,
};

inline constexpr std::array<std::pair<ResultCode, std::string_view>, 20> resultMessageMap{{
    {ResultCode::SUCCESS, "操作成功"},
    {ResultCode::INSERT_ERR, "添加或已经存在"},
    {ResultCode::DELETE_NOEXIST_ERR, "被删或不存在"},
    {ResultCode::SELECT_ERR, "查询不到"},
    {ResultCode::UPDATE_ERR, "修改失败"},
    {ResultCode::LINK_NULL_ERR, "链接元素不存在"},
    {ResultCode::NULL_ERR, "空值错误"},
    {ResultCode::TOKEN_ERR, "认证失败"},
    {ResultCode::PARAM_ERR, "参数错误"},
    {ResultCode::BUSY_ERR, "阻塞或被占用繁忙"},
    {ResultCode::DEFAULT_ERR, "操作错误，请重试！"},
    {ResultCode::PERMISSION_ERR, "权限不足"},
    {ResultCode::TOKEN_EXPIRED_ERR, "身份过期，请重新登录！"},
    {ResultCode::STATUS_OFF_ERR, "账号被封禁，详情联系客服！"},
    {ResultCode::TOKEN_DEVICE_ERR, "认证失败，登录设备有误！"},
    {ResultCode::OAUTH_ACCOUNT_NOT_BOUND, "第三方账号未绑定"},
    {ResultCode::OAUTH_ACCOUNT_ALREADY_BOUND, "该第三方账号已被其他用户绑定"},
    {ResultCode::OAUTH_PLATFORM_ALREADY_BOUND, "已绑定该平台，请先解绑"},
    {ResultCode::OAUTH_CREDENTIAL_EXPIRED, "OAuth凭证已过期，请重新授权"},
    {ResultCode::OAUTH_BIND_FAILED, "绑定第三方账号失败"},
}};

std::string_view resultMessage(ResultCode code);

} // namespace lumivale::server
