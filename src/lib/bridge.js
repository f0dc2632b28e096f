// Defines window.__LUMIVALE_HOST__ before any page script runs. The host prepends
// `const __bridgeConfig = {...}` and the QWebChannel client library to this text.
(function () {
  const config = __bridgeConfig
  // The window is not translucent: the page fills it, without rounded corners or shadow margin.
  // The root element may not exist yet when this runs, so it is marked as soon as it does.
  function markOpaque() {
    const mark = () => {
      if (!document.documentElement)
        return false
      document.documentElement.dataset.windowOpaque = 'true'
      return true
    }
    if (!mark()) {
      const observer = new MutationObserver(() => mark() && observer.disconnect())
      observer.observe(document, { childList: true })
    }
  }
  const origin = window.location.origin
  const trusted = window === window.top
    && (config.applicationOrigins.includes(origin)
      || (window.location.protocol === 'https:' && config.remoteSuffix !== '.'
        && window.location.hostname.endsWith(config.remoteSuffix)))
  if (!trusted) {
    // Frames and pages of other origins never see the channel.
    try {
      delete window.qt
    }
    catch {}
    window.qt = undefined
    return
  }
  if (config.opaque)
    markOpaque()
  const transport = window.qt.webChannelTransport
  let nextCallId = 1
  const pending = new Map()
  const listeners = new Map()
  const hostReady = new Promise((resolve) => {
    // eslint-disable-next-line no-new
    new QWebChannel(transport, (channel) => {
      const host = channel.objects.host
      host.invokeResult.connect((callId, ok, json) => {
        const call = pending.get(callId)
        if (!call)
          return
        pending.delete(callId)
        const value = json === '' ? null : JSON.parse(json)
        if (ok)
          call.resolve(value)
        else
          call.reject(value)
      })
      host.hostEvent.connect((event, json) => {
        const handlers = listeners.get(event)
        if (!handlers)
          return
        const payload = json === '' ? null : JSON.parse(json)
        for (const handler of [...handlers]) {
          try {
            handler(payload)
          }
          catch (e) {
            console.error(e)
          }
        }
      })
      resolve(host)
    })
  })
  const encode = value => JSON.stringify(value === undefined ? null : value)
  const callHost = (method, ...args) => hostReady.then(host => new Promise(resolve => host[method](...args, resolve)))

  Object.defineProperty(window, '__LUMIVALE_HOST__', {
    configurable: false,
    writable: false,
    value: Object.freeze({
      label: config.label,
      invoke(command, args) {
        return hostReady.then(host => new Promise((resolve, reject) => {
          const callId = nextCallId++
          pending.set(callId, { resolve, reject })
          host.invoke(callId, String(command), encode(args === undefined ? {} : args))
        }))
      },
      listen(event, handler) {
        if (typeof handler !== 'function')
          return Promise.reject(new TypeError('listen: handler must be a function'))
        const name = String(event)
        if (!listeners.has(name)) {
          listeners.set(name, new Set())
          // The host holds some events until a page listens for them.
          callHost('listening', name).catch(() => {})
        }
        listeners.get(name).add(handler)
        return Promise.resolve(() => {
          listeners.get(name)?.delete(handler)
        })
      },
      emit(event, payload) {
        return callHost('emitEvent', String(event), encode(payload)).then(() => undefined)
      },
      emitTo(label, event, payload) {
        return callHost('emitEventTo', String(label), String(event), encode(payload)).then(() => undefined)
      },
    }),
  })
})()
