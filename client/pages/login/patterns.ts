/** Checked before a code is sent. */
export const SHORT_EMAIL_PATTERN = /^[\w.%+-]+@[a-z0-9.-]+\.[a-z]{2,}$/i

/** The form fields' e-mail rule: dotted local part or quoted string, then a domain or a bracketed IPv4 address. */
export const EMAIL_PATTERN = /^(?:[^\s"(),.:;<>@[\\\]]+(?:\.[^\s"(),.:;<>@[\\\]]+)*|".+")@(?:\[\d{1,3}(?:\.\d{1,3}){3}\]|(?:[a-z\d-]+\.)+[a-z]{2,})$/i

export const PHONE_PATTERN = /^(?:(?:\+|00)86)?1[3-9]\d{9}$/

export const REGISTER_USERNAME_PATTERN = /^[a-z]\w*$/i

export const PASSWORD_PATTERN = /^\w{6,20}$/
