// Kept free of build-time variables: the boot document is generated from these texts too.

export const PRODUCT_NAME = '岚讯'
export const PRODUCT_NAME_LATIN = 'Lumivale'

/** Default title of every window's document; pages may set their own. */
export const DEFAULT_TITLE = `${PRODUCT_NAME_LATIN} | ${PRODUCT_NAME} 🍂`

/** Title of the boot document, also used for the social-preview and home-screen titles. */
export const BOOT_TITLE = `${PRODUCT_NAME_LATIN} | ${PRODUCT_NAME} - 轻量、高效的即时通讯平台`

export const PRODUCT_META_DESCRIPTION
  = '岚讯 🍂 : 轻量级跨平台IM聊天应用，集成AI机器人( DeepSeek/Gemini/Kimi... )、音视频通话及AI购物。支持多端消息同步，自定义主题，高效便捷 🍒'

export const PRODUCT_KEYWORDS
  = 'Lumivale, 即时通讯, IM系统, 聊天平台, 群聊功能, AI聊天, 多模型AI, 视频通话, 语音通话, 好友管理, 消息同步, WebRTC, 消息推送, 多端适配, 跨平台通信, 用户管理, 系统通知, 智能助手, 翻译工具, 文件管理, 深色主题, 自适应布局, Kimi, DeepSeek, Gmini, 硅基流动AI'

export const PRODUCT_DESCRIPTION
  = '岚讯应用 - 一款集成聊天、群聊、AI助手、音视频通话、消息通知及跨平台支持的智能通信平台，支持用户管理、好友系统、模型切换、商城扩展等多种功能，全面满足个人与团队的社交与协作需求。'

/** Theme colour of the boot document. */
export const BRAND_COLOR = '#5324ff'
