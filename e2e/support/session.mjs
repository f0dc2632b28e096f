// Signing in on the desktop client's login page, as a user would.
export const demoAccount = { username: 'alice_demo', password: 'lumivale123' }

export async function signInWithPassword(login, { username, password } = demoAccount) {
  // The page may still be starting when its target appears, and the form the boot document drew
  // (its own suite covers it) is replaced by the page's when the application starts: a handle to it
  // would go stale in between.
  const tab = await login.waitForFunction(() => !document.getElementById('app-boot-form')
    && [...document.querySelectorAll('#app [role="tab"]')].find(t => t.textContent.includes('密码登录')), { timeout: 30000 })
  await tab.evaluate(t => t.click())
  await login.type('input[placeholder="请输入用户名、手机号或邮箱"]', username)
  await login.type('input[placeholder="请输入密码"]', password)
  await login.evaluate(() => [...document.querySelectorAll('button')].find(b => b.textContent.trim() === '登录').click())
}
