// The confirmation box with its styles, as one chunk that loads when the first question is asked.
import 'element-plus/es/components/message-box/style/css'

export { ElMessageBox } from 'element-plus/es/components/message-box/index.mjs'
