// Paces the push channel's heartbeat off the page's own timers, which hidden pages throttle.
const HEARTBEAT_INTERVAL = 20000
const OPEN = 1

let timer = null
let lastStatus = null
let visible = true
let lastTick = Date.now()

function startHeartbeat() {
  clearInterval(timer)
  lastTick = Date.now()
  timer = setInterval(() => {
    const now = Date.now()
    globalThis.postMessage({ type: 'heart', data: `${now - lastTick}ms` })
    lastTick = now
  }, HEARTBEAT_INTERVAL)
}

globalThis.onmessage = (event) => {
  const message = event.data || {}
  if (message.type === 'visibility') {
    visible = message.visible !== false
    return
  }
  lastStatus = message.status
  if ('visible' in message)
    visible = message.visible !== false
  globalThis.postMessage({ type: 'log', data: `Web Worker 初始化，ws状态：${lastStatus} ${JSON.stringify(message.noticeType)}，可见：${visible}` })
  if (lastStatus !== OPEN) {
    clearInterval(timer)
    timer = null
    if (visible)
      globalThis.postMessage({ type: 'reload' })
    return
  }
  startHeartbeat()
}
