-- The limits of the friends functions are service settings
-- (private.settings, read at run time): "open_friend_requests" (requests
-- and e-mail invitations a user may have waiting, default 20),
-- "reports_per_day" (reports a user may file in 24 hours, default 10),
-- "email_blocks" (addresses a user may block, default 100) and
-- "invitation_mail_days" (days before one address is mailed another
-- invitation, default 7). A setting that is missing takes its default.
create function public.social_limit(p_name text, p_default integer) returns integer
language plpgsql stable security definer set search_path = '' as $$
begin
  return coalesce((private.setting(p_name))::integer, p_default);
end
$$;
revoke execute on function public.social_limit(text, integer) from public, anon, authenticated;

-- E-mail invitations to addresses that have no account yet. When an account
-- with the address appears, each becomes a friend request from the inviter.
create table public.friend_invitations (
  id uuid primary key default gen_random_uuid(),
  inviter_id uuid not null references auth.users on delete cascade,
  email text not null check (email = lower(btrim(email))),
  created_at timestamptz not null default now(),
  unique (inviter_id, email)
);
create index friend_invitations_email on public.friend_invitations (email);

-- When an address was last sent an invitation mail, so that it is not mailed
-- again and again by many inviters.
create table public.invitation_mails (
  email text primary key check (email = lower(btrim(email))),
  last_sent_at timestamptz not null default now()
);

-- One friend code per user, made when first asked for.
create table public.friend_codes (
  user_id uuid primary key references auth.users on delete cascade,
  code text not null unique check (code ~ '^[23456789ABCDEFGHJKMNPQRSTUVWXYZ]{10}$'),
  created_at timestamptz not null default now()
);

alter table public.friend_invitations enable row level security;
alter table public.invitation_mails enable row level security;
alter table public.friend_codes enable row level security;
revoke all on public.friend_invitations, public.invitation_mails, public.friend_codes from anon, authenticated;

-- Ten characters drawn from the strong random source behind gen_random_uuid
-- (its random bytes, without the version and variant bits), each byte taken
-- only below 248 so that every one of the 31 characters is equally likely.
create function public.new_friend_code() returns text
language plpgsql volatile set search_path = '' as $$
declare
  alphabet constant text := '23456789ABCDEFGHJKMNPQRSTUVWXYZ';
  code text := '';
  bytes bytea;
  b integer;
begin
  while char_length(code) < 10 loop
    bytes := uuid_send(gen_random_uuid());
    foreach b in array array[0, 1, 2, 3, 4, 5, 7, 9, 10, 11, 12, 13, 14, 15] loop
      continue when get_byte(bytes, b) >= 248 or char_length(code) = 10;
      code := code || substr(alphabet, get_byte(bytes, b) % 31 + 1, 1);
    end loop;
  end loop;
  return code;
end
$$;
revoke execute on function public.new_friend_code() from public, anon, authenticated;

-- The name the other side sees in lists, feed rows and pushes: the profile
-- name, else the part of the address before the "@", else "Someone"; never
-- empty, so that a name is always there to show.
create function public.display_name(p_user uuid) returns text
language sql stable security definer set search_path = '' as $$
  select coalesce((select coalesce(nullif(btrim(p.name), ''), nullif(split_part(p.email, '@', 1), ''))
                     from public.profiles p where p.id = p_user), 'Someone')
$$;
revoke execute on function public.display_name(uuid) from public, anon, authenticated;

-- The feed row and the push that tell a user of a friend request ("invite")
-- or of an accepted one ("accepted"). The sender's blocks and the recipient's
-- push switches are honoured by notify_user.
create function public.notify_friendship(p_recipient uuid, p_sender uuid, p_kind text, p_friendship uuid)
returns void language plpgsql security definer set search_path = '' as $$
declare
  sender_name text := public.display_name(p_sender);
begin
  perform public.notify_user(
    p_recipient, p_sender,
    case p_kind when 'invite' then 'friend_request' else 'friend_accepted' end,
    jsonb_build_object('kind', p_kind, 'from_id', p_sender::text, 'from_name', sender_name,
                       'friendship_id', p_friendship::text),
    jsonb_build_object('kind', p_kind, 'from_id', p_sender::text));
end
$$;
revoke execute on function public.notify_friendship(uuid, uuid, text, uuid) from public, anon, authenticated;

-- An account now has an invited address (new, or its address changed): the
-- waiting invitations become requests from their inviters, except where
-- either side blocked the other or the two are already related.
create function public.claim_friend_invitations() returns trigger
language plpgsql security definer set search_path = '' as $$
declare
  invitation record;
  created uuid;
begin
  for invitation in
    delete from public.friend_invitations i where i.email = lower(btrim(new.email)) and new.email <> ''
    returning i.inviter_id
  loop
    continue when invitation.inviter_id = new.id or public.blocked_between(invitation.inviter_id, new.id);
    created := null;
    insert into public.friendships (requester_id, addressee_id) values (invitation.inviter_id, new.id)
      on conflict do nothing returning id into created;
    continue when created is null;
    -- A feed row that cannot be written must not stop the account from being made.
    begin
      perform public.notify_friendship(new.id, invitation.inviter_id, 'invite', created);
    exception when others then
      raise warning 'No notice of friend request %: %', created, sqlerrm;
    end;
  end loop;
  return null;
end
$$;
revoke execute on function public.claim_friend_invitations() from public, anon, authenticated;

create trigger claim_friend_invitations after insert or update of email on public.profiles
  for each row execute function public.claim_friend_invitations();
