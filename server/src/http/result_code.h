/*
 * Defines the numeric result codes and the default text for each. One macro list feeds both the
 * enum and kResultCodes, while resultMessageMap is written by hand and has to be extended along
 * with it. The numbers are a contract with the client: failure() answers with HTTP 200 unless told
 * otherwise, so the code rather than the status carries the outcome.
 */
#pragma once

#include "model/named_values.h"

#include <array>
#include <string_view>
#include <utility>

namespace lumivale::server {

// The `code` of every envelope; the client keys its toasts and sign-out on these values.
#define LUMIVALE_RESULT_CODES(X)                                                                             \
    X(SUCCESS, 20000)                                                                                        \
    X(INSERT_ERR, 20001)                                                                                     \
    X(DELETE_NOEXIST_ERR, 20002)                                                                             \
    X(SELECT_ERR, 20003)                                                                                     \
    X(UPDATE_ERR, 20004)                                                                                     \
    X(LINK_NULL_ERR, 20005)                                                                                  \
    X(NULL_ERR, 40001)                                                                                       \
    X(TOKEN_ERR, 40002)                                                                                      \
    X(PARAM_ERR, 40003)                                                                                      \
    X(BUSY_ERR, 40004)                                                                                       \
    X(DEFAULT_ERR, 40005)                                                                                    \
    X(PERMISSION_ERR, 40006)                                                                                 \
    X(TOKEN_EXPIRED_ERR, 40007)                                                                              \
    X(STATUS_OFF_ERR, 40008)                                                                                 \
    X(TOKEN_DEVICE_ERR, 40009)                                                                               \
    X(OAUTH_ACCOUNT_NOT_BOUND, 40100)                                                                        \
    X(OAUTH_ACCOUNT_ALREADY_BOUND, 40101)                                                                    \
    X(OAUTH_PLATFORM_ALREADY_BOUND, 40102)                                                                   \
    X(OAUTH_CREDENTIAL_EXPIRED, 40103)                                                                       \
    X(OAUTH_BIND_FAILED, 40104)

// envelope() writes these values out as plain integers, so changing a number in the list changes
// what clients receive. The leading digit does not separate success from failure: SELECT_ERR is
// 20003, and the router sends it with its 404.
enum class ResultCode : int { LUMIVALE_RESULT_CODES(LUMIVALE_ENUMERATOR) };
// Expanded from the same list, so a code added there appears here without further edits. The list
// is undefined right after and cannot be expanded elsewhere.
inline constexpr std::array kResultCodes{LUMIVALE_RESULT_CODES(LUMIVALE_NAMED_NUMBER)};

#undef LUMIVALE_RESULT_CODES

// Holds one entry for each of the 20 codes. A new code needs an entry and a size of 21: 21 entries
// with the old size do not compile, but a code without an entry does compile and gets an empty
// message. Order does not matter, as the lookup compares keys one by one.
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

// The view points at a string literal, so it stays valid for the whole run.
std::string_view resultMessage(ResultCode code);

} // namespace lumivale::server
