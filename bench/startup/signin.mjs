import { launch } from './launch.mjs'
import { loginUrl, sinceStart } from './login.mjs'
import { formSelector, watchPage } from './probe.mjs'
import { measureTree, treeCpuMs } from './processes.mjs'

/* global document, Event, performance, requestAnimationFrame */

/** The main window's conversation area inside its layout. */
export const conversationAreaSelector = '.main-layout section[aria-label="聊天"]'

/** Runs in the login page: fills the password form and clicks "登录"; answers the click's wall-clock time. */
async function signInByPassword(username, password) {
  const frame = () => new Promise(resolve => requestAnimationFrame(resolve))
  const byText = (selector, text) => [...document.querySelectorAll(selector)].find(element => element.textContent.trim() === text)
  byText('[role="tab"]', '密码登录').click()
  let fields = []
  while (fields.length < 2 || fields.includes(null)) {
    await frame()
    fields = ['请输入用户名、手机号或邮箱', '请输入密码'].map(placeholder => document.querySelector(`input[placeholder="${placeholder}"]`))
  }
  fields.forEach((input, index) => {
    input.value = [username, password][index]
    input.dispatchEvent(new Event('input', { bubbles: true }))
  })
  await frame()
  const clickedAt = performance.timeOrigin + performance.now()
  byText('button', '登录').click()
  return clickedAt
}

/** One cold start signed in through the form: the click to the main window showing its conversation area. */
export async function measureSignIn(binary, context, account) {
  const program = await launch(binary, context)
  try {
    const login = await watchPage(program.debugPort, { isTarget: () => true, isDocument: loginUrl, selector: formSelector, isAlive: program.isAlive })
    const clickedAt = await login.page.evaluate(`(${signInByPassword})(${JSON.stringify(account.username)}, ${JSON.stringify(account.password)})`)
    const cpuAtClick = await treeCpuMs(program.pid)
    login.page.close()
    const main = await watchPage(program.debugPort, {
      isTarget: target => target.id !== login.target && !target.url.includes('/msg'),
      isDocument: url => new URL(url).pathname === '/',
      selector: conversationAreaSelector,
      isAlive: program.isAlive,
    })
    main.page.close()
    const tree = await measureTree(program.pid)
    return { ...sinceStart(main.timings, clickedAt), ...tree, cpuMs: tree.cpuMs - cpuAtClick }
  }
  finally {
    await program.stop()
  }
}
